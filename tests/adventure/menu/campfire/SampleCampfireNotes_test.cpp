// The sample campfire's save notes as a player meets them on a new game played through
// the real tick: F1 where no save stands says so in the key hint's plate.
#include "adventure/SampleScreenText.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/campfire/SampleCampfireFixture.h"
#include "present/fonts/BirchFont.h"
#include "support/CanvasReadback.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SampleCampfireNotes : public ktest::SampleCampfireTest
{
};

// F1 on "Create New Savefile" and on an empty card opens no note entry; the plate at the
// screen's top left says why for a while, and then only names the keys again.
struct NoNoteCase
{
    const char* mName;
    std::vector<SDL_Scancode> mArrows; // from the screen's opening highlight
    int mCursor;
};
const NoNoteCase cxNoNoteCases[] = {
    { "NewFileButton", {}, -1 },
    { "EmptyCard", { SDL_SCANCODE_DOWN }, 2 },
};
class SampleCampfireNoNote : public SampleCampfireNotes, public ::testing::WithParamInterface<NoNoteCase>
{
};

TEST_P(SampleCampfireNoNote, F1WhereNoSaveStandsSaysSo)
{
    const NoNoteCase& rCase = GetParam();
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveFiles(rMenu, 12));
    for (SDL_Scancode tArrow : rCase.mArrows) Tap(tArrow);
    ASSERT_EQ(rMenu->GetFileGridCursor(), rCase.mCursor);
    ASSERT_EQ(rMenu->GetSavePreview(rMenu->GetFileOrder(2)), nullptr);
    BirchFont* rFont = rMenu->GetResources().rFontCampfireMain;
    ASSERT_NE(rFont, nullptr);
    // The plate's first line, where the key hint starts its lines.
    const ktest::CanvasReadback tAlone([&] { rFont->DrawText(20.0f, 98.0f, 0, 1.0f, "No save here to write a note on."); });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 90.0f, 400.0f, 130.0f }, 160);
    ASSERT_FALSE(tInk.empty());
    EXPECT_LT(ktest::ShareStillBright(DrawField(), tInk, 160), 0.5f) << "the line shows before F1";

    Tap(SDL_SCANCODE_F1);
    Tick(2);
    EXPECT_FALSE(rMenu->IsNoteEntryOpen());
    EXPECT_GT(ktest::ShareStillBright(DrawField(), tInk, 160), 0.9f) << "F1 where no save stands says nothing";
    Tick(200);
    EXPECT_LT(ktest::ShareStillBright(DrawField(), tInk, 160), 0.5f) << "the line stays on the plate";
    ExpectNoTrouble(tPlay);
}
INSTANTIATE_TEST_SUITE_P(Places, SampleCampfireNoNote, ::testing::ValuesIn(cxNoNoteCases),
                         [](const ::testing::TestParamInfo<NoNoteCase>& pInfo) { return std::string(pInfo.param.mName); });

} // namespace
