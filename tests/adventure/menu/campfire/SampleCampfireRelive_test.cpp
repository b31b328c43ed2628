// The sample campfire's relive entries as a player plays them: a scene relived at the
// fire is the scene the player met on the meadow, line for line, and reliving prints
// nothing to standard error.
#include "adventure/SampleScreenText.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/campfire/SampleCampfireFixture.h"
#include "core/base/BirchLinkedList.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/fonts/BirchFont.h"
#include "support/CanvasReadback.h"
#include "support/StderrCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SampleCampfireRelive : public ktest::SampleCampfireTest
{
protected:
    // The lines the box shows from now until it closes, each page read once its letters
    // have all come up and then closed with the activate key.
    std::vector<std::string> ReadToTheClose()
    {
        std::vector<std::string> tLines;
        WorldDialogue* rBox = WorldDialogue::Fetch();
        for (int p = 0; p < 20 && rBox->IsVisible(); p++) {
            for (int i = 0; i < 500 && rBox->IsVisible() && rBox->HasTextFlowing(); i++) Tick();
            if (!rBox->IsVisible()) break;
            BirchLinkedList* rLines = rBox->ResolveActiveDialogueList();
            for (int l = 0; rLines && l < rLines->GetListSize(); l++) {
                std::string tLine;
                BirchLinkedList* rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(l));
                for (int i = 0; i < rLine->GetListSize(); i++)
                    tLine += static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter;
                tLines.push_back(tLine);
            }
            Tap(SDL_SCANCODE_Z);
            Tick(20);
        }
        return tLines;
    }
    // The share of "No memories yet.", where the hub's description begins, that the field shows.
    float NoMemoriesShown(AdventureMenu* pMenu)
    {
        BirchFont* rFont = pMenu->GetResources().rFontCampfireMain;
        if (!rFont) return 0.0f;
        const ktest::CanvasReadback tAlone([&] { rFont->DrawText(316.0f, 575.0f, 0, 1.0f, "No memories yet."); });
        const auto tInk = ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 128);
        return tInk.empty() ? 0.0f : ktest::ShareStillBright(DrawField(), tInk, 100);
    }
};

// Every line the sage says on the meadow comes up again, in the same order, when the
// party relives "The Sage's Advice" at the fire.
TEST_F(SampleCampfireRelive, TheSagesAdviceRelivesEveryLineTheSageSays)
{
    AdventureLevel* rLevel = StartNewGame();
    ASSERT_NE(rLevel, nullptr);
    ktest::StderrCapture tPlay;
    TilemapActor* rSage = Actor("Sage");
    TilemapActor* rLeader = Leader();
    ASSERT_TRUE(rSage && rLeader);
    const float tStartX = rLeader->GetWorldX();
    const float tStartY = rLeader->GetWorldY();

    // Along the path to stand over the sage, then facing it, the activate key.
    ASSERT_TRUE(WalkTowards(rSage->GetWorldX(), tStartY)) << Where();
    SetKeys({ SDL_SCANCODE_DOWN });
    Tick(10);
    SetKeys({});
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(WorldDialogue::Fetch()->IsVisible()) << Where();
    const std::vector<std::string> tOnTheMeadow = ReadToTheClose();
    ASSERT_GE(tOnTheMeadow.size(), 2u) << "the sage says one line";

    // Back along the path to the start, down to the fire, and the relive entry: Relive is
    // up and right of Rest, the sage's advice the middle card.
    ASSERT_TRUE(WalkTowards(tStartX, tStartY)) << Where();
    AdventureMenu* rMenu = SitDownFromTheStart(rLevel);
    ASSERT_NE(rMenu, nullptr) << Where();
    Tap(SDL_SCANCODE_RIGHT);
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_UP, 7, 12));
    ASSERT_TRUE(rMenu->IsReliveActive());
    ASSERT_EQ(rMenu->GetReliveCursor(), 0);
    Tap(SDL_SCANCODE_Z);
    ASSERT_FALSE(rMenu->IsVisible());
    ASSERT_TRUE(WorldDialogue::Fetch()->IsVisible());
    EXPECT_EQ(ReadToTheClose(), tOnTheMeadow);
    ExpectNoTrouble(tPlay);
}

// Relive offers only the scenes the player has played. A new game has played none: the
// campfire, on "Relive", says so under its title, and the entry opens nothing.
TEST_F(SampleCampfireRelive, ANewGameHasNoSceneToRelive)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    EXPECT_TRUE(!rMenu->GetReliveList() || rMenu->GetReliveList()->GetListSize() == 0)
        << "Relive offers a scene the player never saw";
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(rMenu->GetHubCursor(), 7);
    Tick(12);
    EXPECT_GT(NoMemoriesShown(rMenu), 0.9f) << "the empty Relive does not say why it opens nothing";
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    EXPECT_FALSE(rMenu->IsReliveActive());
    ExpectNoTrouble(tPlay);
}

// Once the sage has spoken, his scene is on offer, and the hub no longer says there is none.
TEST_F(SampleCampfireRelive, TheSagesSceneIsOfferedOnceHeHasSpoken)
{
    AdventureMenu* rMenu = SitAtTheCampfireAfterTheSage();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NE(rMenu->GetReliveList(), nullptr);
    ASSERT_EQ(rMenu->GetReliveList()->GetListSize(), 1);
    EXPECT_STREQ(rMenu->GetReliveList()->GetNameOfElementBySlot(0), "The Sage's Advice");
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(rMenu->GetHubCursor(), 7);
    Tick(12);
    EXPECT_LT(NoMemoriesShown(rMenu), 0.5f);
    ExpectNoTrouble(tPlay);
}

// Each scene played, relived, plays to the close without a line on standard error; after
// each the party, still facing the fire, sits down again for the next.
TEST_F(SampleCampfireRelive, RelivingAScenePrintsNothing)
{
    struct Case
    {
        const char* mName;
        int mUpPresses; // from the middle card
    };
    const Case cxCases[] = { { "The Sage's Advice", 0 } };
    AdventureMenu* rMenu = SitAtTheCampfireAfterTheSage();
    ASSERT_NE(rMenu, nullptr);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        ASSERT_TRUE(rMenu->IsCampfireMode() && rMenu->IsVisible()) << Where();
        Tap(SDL_SCANCODE_RIGHT);
        ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_UP, 7, 12));
        ASSERT_TRUE(rMenu->IsReliveActive());
        for (int i = 0; i < rCase.mUpPresses; i++) Tap(SDL_SCANCODE_UP);
        ktest::StderrCapture tRelive;
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(WorldDialogue::Fetch()->IsVisible());
        EXPECT_FALSE(ReadToTheClose().empty());
        EXPECT_EQ(tRelive.Stop(), "");
        Tap(SDL_SCANCODE_Z);
        Tick(20);
    }
}

} // namespace
