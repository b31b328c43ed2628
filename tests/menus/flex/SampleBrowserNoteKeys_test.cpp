// The main menu's save browser as a player edits a note after "Load Game": the note's
// keyboard names its keys as the campfire's does, and a right-click where no save stands
// opens nothing and says why in the browser's footer.
#include "adventure/SampleScreenText.h"
#include "adventure/menu/SampleKeyHint.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "menus/entry/StringEntry.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SampleBrowserNoteKeys : public ktest::SampleGameTest
{
protected:
    void TearDown() override
    {
        // Start-up's scripts set the sample's version text.
        CopyBounded(rGlobal->gVersionText, sizeof(rGlobal->gVersionText), mSavedVersion.c_str());
        ktest::SampleGameTest::TearDown();
    }
    const std::string mSavedVersion = rGlobal->gVersionText;

    // Start-up, then "Load Game" from the title.
    FlexMenu* OpenTheBrowser()
    {
        {
            ktest::StderrCapture tQuiet;
            Boot();
        }
        FlexMenu* rMain = nullptr;
        OpenTheTitlesBrowser(rMain);
        if (rMain) Tick(5);
        return rMain;
    }
    // The pointer to a canvas point, then a right-click there.
    void RightClick(int pX, int pY)
    {
        ControlManager* rControls = ControlManager::Fetch();
        rControls->SetMouseCoordsByCanvas(pX, pY, 0);
        Tick();
        rControls->InformOfPress(-2, 3, -2);
        Tick();
        rControls->InformOfRelease(-2, 3, -2);
        Tick();
    }
    // The middle of the browser's row, 0 the top one.
    static int RowMiddle(int pRow) { return static_cast<int>(230.4f + 122.88f * static_cast<float>(pRow) + 57.6f); }
};

// A right-click on the first save's card opens its note on the keyboard; the keys that
// finish it stand on a plate inside the keyboard's box, under its space bar, as they do
// over the campfire's save cards.
TEST_F(SampleBrowserNoteKeys, TheNoteKeyboardNamesItsKeys)
{
    FlexMenu* rMain = OpenTheBrowser();
    ASSERT_NE(rMain, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NE(rMain->GetPreviewInRow(0), nullptr);
    RightClick(683, RowMiddle(0));
    ASSERT_TRUE(rMain->IsEditingNote());
    Tick(4);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("String Entry Main");
    ASSERT_NE(rFont, nullptr);
    const ktest::CanvasReadback tScreen([&] { rMain->Render(); });
    const std::vector<std::string> tLines = { "Type the note, or click its keys",
                                              "Return: done    Escape: cancel    Backspace: undo" };
    EXPECT_TRUE(ktest::ShowsKeyHint(tScreen, rFont, tLines, { 284.0f, 524.0f, 930.0f, 660.0f }));
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPlay.Stop())), "");
    rMain->DeactivateLoadingMode();
}

// Rows by what they hold: a save's card opens its note; a row under the last card
// opens nothing, and the footer says there is no save there for a while.
struct RowCase
{
    const char* mName;
    int mRow;
    bool mOpens;
};
const RowCase cxRowCases[] = {
    { "SavesCard", 0, true },
    { "EmptyRow", 3, false },
};
class SampleBrowserNoteRows : public SampleBrowserNoteKeys, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(SampleBrowserNoteRows, ARightClickWhereNoSaveStandsSaysSo)
{
    const RowCase& rCase = GetParam();
    FlexMenu* rMain = OpenTheBrowser();
    ASSERT_NE(rMain, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_EQ(rMain->GetPreviewInRow(rCase.mRow) != nullptr, rCase.mOpens);
    BirchFont* rFont = rMain->ResolveFont();
    ASSERT_NE(rFont, nullptr);
    const ktest::CanvasReadback tAlone([&] { rFont->DrawText(273.2f, 721.92f, 0, 1.0f, "No save here to write a note on."); });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 200.0f, 700.0f, 900.0f, 768.0f }, 160);
    ASSERT_FALSE(tInk.empty());
    RightClick(683, RowMiddle(rCase.mRow));
    EXPECT_EQ(rMain->IsEditingNote(), rCase.mOpens);
    if (!rCase.mOpens) {
        const ktest::CanvasReadback tSaid([&] { rMain->Render(); });
        EXPECT_GT(ktest::ShareStillBright(tSaid, tInk, 160), 0.9f) << "the footer does not say that no save stands there";
        Tick(200);
        const ktest::CanvasReadback tLater([&] { rMain->Render(); });
        EXPECT_LT(ktest::ShareStillBright(tLater, tInk, 160), 0.5f) << "the footer's line stays";
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPlay.Stop())), "");
    rMain->DeactivateLoadingMode();
}
INSTANTIATE_TEST_SUITE_P(Rows, SampleBrowserNoteRows, ::testing::ValuesIn(cxRowCases),
                         [](const ::testing::TestParamInfo<RowCase>& pInfo) { return std::string(pInfo.param.mName); });

} // namespace
