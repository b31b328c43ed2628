// The sample campfire's "Select a Save" screen under the mouse, on a new game played
// through the real tick: a click on a save block or on "Create New Savefile" highlights
// it, a second click chooses it as Z does, and a save made by clicks alone lands in the
// save folder.
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/campfire/SampleCampfireFixture.h"
#include "core/saves/SaveManager.h"
#include "menus/entry/StringEntry.h"
#include "present/input/ControlManager.h"
#include "support/CanvasClick.h"
#include "support/CanvasReadback.h"

#include <SDL.h>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

class SampleCampfireSaveClicks : public ktest::SampleCampfireTest
{
protected:
    void Click(float pX, float pY)
    {
        ktest::ClickOnCanvas(ControlManager::Fetch(), static_cast<int>(pX), static_cast<int>(pY), [this] { Tick(); });
    }
};

// Place 6 (second row, second column) by clicks: the first highlights it, the second opens
// the note entry on its slot; Cancel leaves it. A click between the blocks does nothing.
// Then "Create New Savefile": a click highlights it, a second opens the entry with the new
// save's name, and Enter writes one new file.
TEST_F(SampleCampfireSaveClicks, ClicksHighlightThenChooseABlockAndTheNewFileButton)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    const std::set<std::string> tSavesBefore = SaveFiles();
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveFiles(rMenu, 12));
    ASSERT_EQ(rMenu->GetFileGridCursor(), -1);

    // The middle of place 6's block, drawn at (53 + 256, 180.4 + 113).
    const float tBlockX = 53.0f + 256.0f + 120.0f, tBlockY = 180.4f + 113.0f + 55.0f;
    Click(tBlockX, tBlockY);
    EXPECT_EQ(rMenu->GetFileGridCursor(), 6) << "a click on a block does not highlight it";
    EXPECT_FALSE(rMenu->IsNoteEntryOpen()) << "the first click on a block already chose it";
    Click(53.0f + 256.0f - 8.0f, tBlockY);
    EXPECT_EQ(rMenu->GetFileGridCursor(), 6) << "a click between the blocks moved the highlight";
    Click(tBlockX, tBlockY);
    ASSERT_TRUE(rMenu->IsNoteEntryOpen()) << "a click on the highlighted block does not choose it";
    const int tSlot = rMenu->GetFileOrder(6);
    // The place holds no save: its note starts as "Create New Savefile"'s does.
    ASSERT_EQ(rMenu->GetSavePreview(tSlot), nullptr);
    EXPECT_STREQ(rMenu->GetStringEntry()->GetString(), "New Save Game");
    Tap(SDL_SCANCODE_ESCAPE);
    Tick(2);
    ASSERT_FALSE(rMenu->IsNoteEntryOpen());

    // The middle of the button, under its label.
    Click(683.0f, 118.0f);
    EXPECT_EQ(rMenu->GetFileGridCursor(), -1) << "a click on \"Create New Savefile\" does not highlight it";
    EXPECT_FALSE(rMenu->IsNoteEntryOpen());
    Click(683.0f, 118.0f);
    ASSERT_TRUE(rMenu->IsNoteEntryOpen()) << "a click on the highlighted \"Create New Savefile\" does not choose it";
    EXPECT_STREQ(rMenu->GetStringEntry()->GetString(), "New Save Game");
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(rMenu->IsVisible());
    std::set<std::string> tNew = SaveFiles();
    for (const std::string& rName : tSavesBefore) tNew.erase(rName);
    EXPECT_EQ(tNew.size(), 1u) << "the clicked save wrote no new file";
    ExpectNoTrouble(tPlay);
}

// The page arrow right of the grid is drawn as an arrow, wide at its base and narrow at
// its tip, not as a bar that reads as a scroll handle; a click on it turns to the next page.
TEST_F(SampleCampfireSaveClicks, PageArrowPointsAndTurnsThePage)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveFiles(rMenu, 20));
    ASSERT_EQ(rMenu->GetFilePageOffset(), 0);
    // The arrow stands 30 wide and 60 high from (1328, 350), swaying 3 pixels.
    const ktest::CanvasReadback tScreen = DrawField();
    const auto LitRows = [&](float pX) {
        int tLit = 0;
        for (int y = 345; y < 415; y++) {
            const std::array<int, 3> tPixel = Pixel(tScreen, pX, static_cast<float>(y));
            if (tPixel[0] + tPixel[1] + tPixel[2] > 450) tLit++;
        }
        return tLit;
    };
    EXPECT_GT(LitRows(1334.0f), 36) << "the arrow's base is not tall";
    EXPECT_LT(LitRows(1352.0f), 24) << "the arrow does not narrow to a tip";
    Click(1340.0f, 380.0f);
    Tick(12);
    EXPECT_EQ(rMenu->GetFilePageOffset(), 25) << "a click on the arrow does not turn the page";
    ExpectNoTrouble(tPlay);
}

} // namespace
