// The manor's spells as a player meets them through the sample's own scripts and the
// level's tick: a cast pays its MP and spends the traveller's turn as an attack does,
// a cast the MP cannot pay says so and spends nothing, a creature whose courage breaks
// is told gone and leaves.
#include "roomgraph/SampleRoomGraphFixture.h"
#include "core/base/BirchLinkedList.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/corrupter/MagicPack.h"
#include "support/DeletionQueueGuard.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class SampleManorSpells : public ktest::SampleRoomGraphTest
{
protected:
    std::string NewestLine(int pBack = 0) const
    {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        const int tCount = rLevel ? rLevel->GetConsoleLineCount() : 0;
        return tCount > pBack ? rLevel->GetConsoleLine(tCount - 1 - pBack) : "";
    }
    void ClickAt(MirefellLevel* pLevel, float pX, float pY)
    {
        mControls.SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), -700);
        mControls.InformOfPress(-2, 1, -2);
        mControls.Update(true, true);
        pLevel->Update();
        mControls.InformOfRelease(-2, 1, -2);
        mControls.Update(true, true);
        pLevel->Update();
    }
    // Plays the turns, and the pop-ups that hold them, until the traveller may act.
    bool UntilTravellersTurn(MirefellLevel* pLevel)
    {
        for (int i = 0; i < 400 && (!Actor::xAreControlsEnabled || pLevel->IsBlockingTurnChange()); i++) {
            if (pLevel->IsBlockingTurnChange()) pLevel->Update();
            else mEntities->UpdateTurns();
        }
        return Actor::xAreControlsEnabled && !pLevel->IsBlockingTurnChange();
    }
    bool Command(MirefellLevel* pLevel, int pInstruction)
    {
        if (!UntilTravellersTurn(pLevel)) return false;
        Actor::xInstruction = pInstruction;
        mEntities->UpdateTurns();
        return UntilTravellersTurn(pLevel);
    }
    // Chooses an entry of the context menu around the actor by its label, as a click on it would.
    bool ChooseOn(MirefellLevel* pLevel, Actor* pActor, const char* pLabel)
    {
        pLevel->ShowContextMenuAroundActor(pActor);
        BirchLinkedList* rOptions = pLevel->GetContextMenu()->GetOptionList();
        for (BirchLinkedListEntry* rEntry = rOptions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
            if (!rOption->mText || strcmp(rOption->mText, pLabel)) continue;
            ContextMenu::ExecuteContextOption(rOption);
            pLevel->HideContextMenu();
            return true;
        }
        pLevel->HideContextMenu();
        return false;
    }
    Actor* Named(const char* pName) const { return static_cast<Actor*>(mEntities->GetEntity(pName)); }
    // The opening text ended, then turns waited out until the rat shares the traveller's room.
    MirefellLevel* ManorWithTheRatAtHand()
    {
        MirefellLevel* rLevel = BuildManor();
        if (!rLevel) return nullptr;
        PressAndTick(rLevel);
        rLevel->Update();
        Actor* rTraveller = Actor::FetchLastPlayer();
        Actor* rRat = Named("Cellar Rat");
        if (!rTraveller || !rRat) return nullptr;
        for (int i = 0; i < 12 && rRat->GetCurrentRoom() != rTraveller->GetCurrentRoom(); i++)
            if (!Command(rLevel, 0)) return nullptr;
        return rRat->GetCurrentRoom() == rTraveller->GetCurrentRoom() ? rLevel : nullptr;
    }

    ktest::DeletionQueueGuard mQueue;
    ktest::ValueGuard<bool> mVerdict{MagicPack::xCanTargetThis, false};
    ktest::ValueGuard<bool> mIcons{MirefellLevel::xActorIconsMove, false};
    ktest::ValueGuard<bool> mDamage{MirefellLevel::xAnimateDamage, false};
    ktest::ValueGuard<int> mMP{CorrupterMenu::xPlayerMP, 0};
};

// Dark Mending from the spell box over the log and Dread Gaze from the rat's menu: with
// the MP each pays it, does its work, says both, and the turn passes (the clock moves);
// without it each says what it needs and what there is, and nothing changes.
TEST_F(SampleManorSpells, ACastPaysItsMPAndSpendsTheTurnOrSaysWhyNot)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = ManorWithTheRatAtHand();
    ASSERT_NE(rLevel, nullptr);
    Actor* rTraveller = Actor::FetchLastPlayer();
    Actor* rRat = Named("Cellar Rat");

    enum Spell { cxMending, cxGaze };
    struct CastCase {
        Spell mSpell;
        int mMPBefore, mMPAfter;
        int mHealthAfter, mRatWillpowerAfter;
        const char* mLine;
        bool mSpendsTheTurn;
    };
    const CastCase cxCases[] = {
        { cxMending, 4, 4, 12, 3, "Dark Mending needs 5 MP, and you have 4.", false },
        { cxGaze, 2, 2, 12, 3, "Dread Gaze needs 3 MP, and you have 2.", false },
        { cxMending, 30, 25, 17, 3, "Dark energy knits your wounds together. (+5 health, -5 MP, 25 MP left)", true },
        { cxGaze, 30, 27, 12, 1, "Your gaze falls on Cellar Rat, and its courage drains away. (-2 willpower, -3 MP, 27 MP left)",
          true },
    };
    for (const CastCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLine);
        ASSERT_TRUE(UntilTravellersTurn(rLevel));
        ASSERT_EQ(rRat->GetCurrentRoom(), rTraveller->GetCurrentRoom());
        rTraveller->SetHealthBypass(12);
        rRat->SetWillPower(3);
        CorrupterMenu::xPlayerMP = rCase.mMPBefore;
        const std::string tClock = rLevel->GetSystemLine(0);
        if (rCase.mSpell == cxMending) {
            // The box spans 225 to the left of the character pane from the log's top; its
            // first row starts 8 below that and is 17 high.
            ClickAt(rLevel, 966.0f - 225.0f + 20.0f, 368.0f + 8.0f + 8.0f);
        } else {
            ASSERT_TRUE(ChooseOn(rLevel, rRat, "Dread Gaze (3)")) << "offered whatever the MP";
        }
        EXPECT_EQ(NewestLine(), rCase.mLine);
        EXPECT_EQ(CorrupterMenu::xPlayerMP, rCase.mMPAfter);
        EXPECT_EQ(rTraveller->GetCombatStatistics().mHealth, rCase.mHealthAfter);
        EXPECT_EQ(rRat->GetCombatStatistics().mWillpower, rCase.mRatWillpowerAfter);

        // The rest of the tick the cast was made in, as the game's loop ends every tick.
        mEntities->UpdateTurns();
        ASSERT_TRUE(UntilTravellersTurn(rLevel));
        EXPECT_EQ(rLevel->GetSystemLine(0) != tClock, rCase.mSpendsTheTurn) << tClock << " -> " << rLevel->GetSystemLine(0);
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The rat gazed at until its courage is gone leaves the manor, and the log says so in
// the line after the gaze's own; it is gone from the world once the turn has passed.
TEST_F(SampleManorSpells, ARatWhoseCourageBreaksIsToldGone)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = ManorWithTheRatAtHand();
    ASSERT_NE(rLevel, nullptr);
    CorrupterMenu::xPlayerMP = 30;

    bool tBroken = false;
    for (int i = 0; i < 4 && !tBroken; i++) {
        Actor* rRat = Named("Cellar Rat");
        ASSERT_NE(rRat, nullptr);
        ASSERT_TRUE(ChooseOn(rLevel, rRat, "Dread Gaze (3)"));
        tBroken = rRat->GetCombatStatistics().mWillpower <= 0;
        if (!tBroken) {
            mEntities->UpdateTurns();
            ASSERT_TRUE(UntilTravellersTurn(rLevel));
        }
    }
    ASSERT_TRUE(tBroken);
    EXPECT_EQ(NewestLine(), "Its courage broken, Cellar Rat flees the manor and is gone.");
    EXPECT_EQ(NewestLine(1).rfind("Your gaze falls on Cellar Rat, and its courage drains away. (-", 0), 0u) << NewestLine(1);
    mEntities->UpdateTurns();
    ASSERT_TRUE(UntilTravellersTurn(rLevel));
    const Actor* rGone = Named("Cellar Rat");
    EXPECT_TRUE(!rGone || (rGone->IsSelfDestructing() && !rGone->GetCurrentRoom())) << "the rat stays in the manor";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

} // namespace

namespace {

float LinearChannel(int pValue)
{
    const float tC = static_cast<float>(pValue) / 255.0f;
    return tC <= 0.04045f ? tC / 12.92f : std::pow((tC + 0.055f) / 1.055f, 2.4f);
}

float RelativeLuminance(const ktest::RGB& pAt)
{
    return 0.2126f * LinearChannel(pAt.r) + 0.7152f * LinearChannel(pAt.g) + 0.0722f * LinearChannel(pAt.b);
}

} // namespace

// With no MP left (as after taking the Shadow Form) Dark Mending stands in the spell box
// over the log in red, and that red reads on the box's black at 4.5 to 1 or more.
TEST_F(SampleManorSpells, ASpellTheMPCannotPayStillReadsInTheSpellBox)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    // All MP spent, as the Shadow Form leaves it (the fixture gives the starting MP back).
    CorrupterMenu::xPlayerMP = 0;
    mControls.SetMouseCoordsByCanvas(100, 100, 0);
    mControls.Update(true, true);
    rLevel->Update();

    ktest::PieceReader tScreen([rLevel]() { rLevel->RenderConsolePane(); });
    // The box stands at the console's top right: 225 wide left of the character pane.
    const int tLft = 966 - 225, tTop = static_cast<int>(rLevel->GetConsoleY());
    float tBrightest = 0.0f;
    int tRedInk = 0;
    for (int y = tTop + 4; y < tTop + 30; y++)
        for (int x = tLft + 4; x < 960; x++) {
            const ktest::RGB tAt = tScreen.At(x, y);
            if (tAt.r < tAt.g + 40) continue;
            tRedInk++;
            tBrightest = std::max(tBrightest, RelativeLuminance(tAt));
        }
    ASSERT_GT(tRedInk, 20) << "Dark Mending is not drawn in the unaffordable red";
    const ktest::RGB tBack = tScreen.At(955, tTop + 20);
    const float tContrast = (tBrightest + 0.05f) / (RelativeLuminance(tBack) + 0.05f);
    EXPECT_GE(tContrast, 4.5f);
}
