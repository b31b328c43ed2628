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

#include <SDL.h>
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
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_TRUE(rMenu->IsFileSelectionActive());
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
    const LoadingPack* rPreview = rMenu->GetSavePreview(tSlot);
    EXPECT_EQ(std::string(rMenu->GetStringEntry()->GetString()), rPreview ? rPreview->mNote : "");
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

} // namespace
