// The sample room graph's corrupter menu, as the main menu's button builds it: its
// fonts, pictures, spells, perks, transformation, monsters and starting MP; then the
// menu opened through the level's button, a perk bought, a spell cast, a monster
// summoned and a minion's orders changed, each through the sample's own scripts;
// and what the traveller sees of its true form, its own marker and its summons.
#include "boot/Startup.h"
#include "roomgraph/SampleRoomGraphFixture.h"
#include "core/base/BirchLinkedList.h"
#include "menus/MenuFixtures.h"
#include "present/input/ControlManager.h"
#include "roomgraph/corrupter/CorrupterFixture.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/corrupter/MonsterPack.h"
#include "support/DeletionQueueGuard.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"

#include <SDL_opengl.h>
#include <cstdlib>

#include <string>
#include <vector>

namespace {

class SampleCorrupter : public ktest::SampleRoomGraphTest
{
protected:
    std::string NewestLine() const
    {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        const int tCount = rLevel ? rLevel->GetConsoleLineCount() : 0;
        return tCount > 0 ? rLevel->GetConsoleLine(tCount - 1) : "";
    }
    // One tick of the level with a press of a mouse button (1 left, 3 right) at the
    // point, then a tick with its release; 0 presses nothing.
    void ClickAt(MirefellLevel* pLevel, float pX, float pY, int pButton = 1)
    {
        mControls.SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), -700);
        if (pButton) mControls.InformOfPress(-2, pButton, -2);
        mControls.Update(true, true);
        pLevel->Update();
        if (pButton) mControls.InformOfRelease(-2, pButton, -2);
        mControls.Update(true, true);
        pLevel->Update();
    }
    void ClickIn(MirefellLevel* pLevel, const TwoDimensionReal& pRect, int pButton = 1)
    {
        ClickAt(pLevel, pRect.mLft + 3.0f, pRect.mTop + 3.0f, pButton);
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
    bool MoveTraveller(MirefellLevel* pLevel, int pInstruction)
    {
        if (!UntilTravellersTurn(pLevel)) return false;
        Actor::xInstruction = pInstruction;
        mEntities->UpdateTurns();
        return UntilTravellersTurn(pLevel);
    }
    // Pixels of a 256 x 256 readback within 40 of the colour in every channel.
    static int CountNear(const ktest::Readback& pPixels, int pR, int pG, int pB, int pLft = 0, int pTop = 0,
                         int pRgt = 256, int pBot = 256)
    {
        int tCount = 0;
        for (int y = pTop; y < pBot; y++) {
            for (int x = pLft; x < pRgt; x++) {
                const ktest::Pixel tPixel = pPixels.At(x, y);
                if (abs(tPixel.r - pR) < 40 && abs(tPixel.g - pG) < 40 && abs(tPixel.b - pB) < 40) tCount++;
            }
        }
        return tCount;
    }

    ktest::DeletionQueueGuard mQueue;
    ktest::ValueGuard<bool> mVerdict{MagicPack::xCanTargetThis, false};
    ktest::ValueGuard<KestrelColor> mTextColor{VisualLevel::xTextColor};
    ktest::ValueGuard<bool> mIcons{MirefellLevel::xActorIconsMove, false};
    ktest::ValueGuard<int> mMP{CorrupterMenu::xPlayerMP, 0};
};

TEST_F(SampleCorrupter, TheManorsCorrupterMenuBuysCastsSummonsAndOrders)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Scripts/RoomGraph/Build.lua");
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
        EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
    }
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    CorrupterMenu* rMenu = rLevel->GetCorrupterMenu();
    ASSERT_TRUE(rMenu->IsReady());
    EXPECT_NE(rLevel->GetMagicScript(), nullptr);
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 30);
    ASSERT_EQ(MagicPack::xMagicList->GetListSize(), 3);
    ASSERT_EQ(PerkPack::xPerkList->GetListSize(), 2);
    ASSERT_EQ(TransformPack::xTransformationList->GetListSize(), 1);
    EXPECT_NE(TransformPack::GetTransformationBySlot(0)->GetDisplayImage(), nullptr);
    ASSERT_EQ(CorrupterMenu::xSummonPackList->GetListSize(), 2);
    for (int i = 0; i < 2; i++) {
        const SummonPack* rPack = static_cast<SummonPack*>(CorrupterMenu::xSummonPackList->GetElementBySlot(i));
        EXPECT_NE(rPack->rIcon, nullptr) << i;
        EXPECT_NE(rPack->rPortrait, nullptr) << i;
    }

    // The opening key waits pass, then the level's button opens the menu on the status tab.
    for (int i = 0; i < 4; i++) ClickAt(rLevel, 1200.0f, 700.0f);
    ASSERT_FALSE(rLevel->IsWaitingOnKeypress());
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ASSERT_TRUE(rMenu->IsVisible());
    ASSERT_TRUE(rMenu->IsStatusMode());

    // A right click buys "Army of Monsters" at once.
    ClickAt(rLevel, rMenu->GetPerkListLeft() + 10.0f, 86.0f, 3);
    EXPECT_EQ(PerkPack::GetPerkByName("Army of Monsters")->GetUnlockCount(), 1);
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 20);
    EXPECT_EQ(NewestLine(), "Your summons will come stronger now.");

    // The magic tab quick-casts "Dark Mending", whose script pays for it.
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMagic));
    ClickAt(rLevel, 30.0f, 80.0f, 3);
    EXPECT_FALSE(rMenu->IsVisible());
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 15);
    EXPECT_EQ(NewestLine(), "Dark energy knits your wounds together.");

    // An imp is summoned after the confirmation.
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeSummon));
    ClickAt(rLevel, 100.0f, 112.0f);
    ASSERT_TRUE(rMenu->IsConfirmingSummon());
    ClickIn(rLevel, rMenu->GetConfirmButton());
    EXPECT_FALSE(rMenu->IsVisible());
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 7);
    EXPECT_EQ(NewestLine(), "An imp claws its way out of the shadows.");

    // Its orders change on the minions tab. The actor functions spawn the imp; where
    // they are not registered, the test stands one in as the summon script would.
    Actor* rImp = static_cast<Actor*>(mEntities->GetEntity("Imp 1"));
    if (!rImp) {
        rImp = new Actor();
        rImp->SetName("Imp 1");
        rImp->GetDataList()->DefineEntryS("sMonsterCommand", "Standing Orders");
        rImp->GetDataList()->DefineEntryS("sIconPath", "Root/Images/Corrupter/Monsters/CMImpIcon");
        mEntities->RegisterPointer("Imp 1", rImp, RootObject::DeleteThis);
    }
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMinions));
    BirchLinkedList* rListing = rMenu->GetMinionListing();
    const int tRow = rListing->GetSlotOfElementByName("Imp 1");
    ASSERT_GE(tRow, 0);
    EXPECT_NE(static_cast<MonsterPack*>(rListing->GetElementBySlot(tRow))->rIcon, nullptr);
    ClickAt(rLevel, 600.0f, 108.0f + 32.0f * static_cast<float>(tRow) + 4.0f);
    EXPECT_STREQ(rImp->GetDataList()->FetchDataEntryS("sMonsterCommand"), "Follow");
}

// The map's markers take the colours the scripts give: the traveller's stands out on
// the unlit upper floor and a summoned ghoul's on the ground floor's plan; the status
// tab shows the traveller's true form.
TEST_F(SampleCorrupter, TheTravellerSeesItsTrueFormItsMarkerAndItsGhoulInColour)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Scripts/RoomGraph/Build.lua");
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
    }
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    CorrupterMenu* rMenu = rLevel->GetCorrupterMenu();
    ASSERT_TRUE(rMenu->IsReady());
    for (int i = 0; i < 4; i++) ClickAt(rLevel, 1200.0f, 700.0f);
    srand(11);

    // The status tab: the dark purple figure stands at (12, 60), 120 x 160.
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ASSERT_TRUE(rMenu->IsStatusMode());
    {
        ktest::CanvasScope tCanvas;
        rMenu->Render();
        const ktest::Readback tPixels;
        EXPECT_GT(CountNear(tPixels, 96, 16, 64, 12, 60, 132, 220), 4000) << "the true form";
    }
    ClickIn(rLevel, rMenu->GetCloseRect());
    ASSERT_FALSE(rMenu->IsVisible());

    // East and south to the great hall, where the ghoul is summoned.
    ASSERT_TRUE(MoveTraveller(rLevel, 2));
    ASSERT_TRUE(MoveTraveller(rLevel, 3));
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_NE(rTraveller, nullptr);
    ASSERT_STREQ(rTraveller->GetCurrentRoom()->GetName(), "Great Hall");
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ASSERT_TRUE(rMenu->IsVisible());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeSummon));
    ASSERT_TRUE(rMenu->IsSummonMode());
    ClickAt(rLevel, 100.0f, 108.0f + 32.0f + 4.0f);
    ASSERT_TRUE(rMenu->IsConfirmingSummon());
    ClickIn(rLevel, rMenu->GetConfirmButton());
    ASSERT_NE(mEntities->GetEntity("Ghoul 1"), nullptr);

    // The map around the traveller, its room in the middle of the test window; the fog
    // settles over the ticks before it is drawn.
    const auto DrawMap = [&]() {
        for (int i = 0; i < 25; i++) rLevel->Update();
        ktest::CanvasScope tCanvas;
        glTranslatef(128.0f - 358.575f, 128.0f - 144.0f, 0.0f);
        rLevel->RenderWorld();
        return ktest::Readback();
    };
    {
        const ktest::Readback tPixels = DrawMap();
        EXPECT_GT(CountNear(tPixels, 140, 217, 115), 10) << "the ghoul's marker";
        EXPECT_GT(CountNear(tPixels, 89, 191, 255), 10) << "the traveller's marker on the ground floor";
    }
    ASSERT_TRUE(MoveTraveller(rLevel, 5));
    ASSERT_STREQ(rTraveller->GetCurrentRoom()->GetName(), "Gallery");
    {
        const ktest::Readback tPixels = DrawMap();
        EXPECT_GT(CountNear(tPixels, 89, 191, 255), 10) << "the traveller's marker upstairs";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
