// The main menu's save browser as a player sees it after "Load Game": the version text
// covers neither "Back" nor "Controls" in the top corners, read from drawn pixels (the
// two boxes are drawn alike with and without the version text), and each sample save's
// card names the map it was made on.
#include "core/base/Common.h"
#include "core/saves/SaveManager.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleBrowserLayout : public ktest::SampleGameTest
{
protected:
    void TearDown() override
    {
        // Start-up's scripts set the sample's version text.
        CopyBounded(rGlobal->gVersionText, sizeof(rGlobal->gVersionText), mSavedVersion.c_str());
        ktest::SampleGameTest::TearDown();
    }
    const std::string mSavedVersion = rGlobal->gVersionText;
};

TEST_F(SampleBrowserLayout, TheVersionTextLeavesBackAndControlsUncoveredAndCardsNameTheirMaps)
{
    {
        ktest::StderrCapture tQuiet;
        Boot();
    }
    FlexMenu* rMenu = MainMenu();
    ASSERT_NE(rMenu, nullptr);
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(rMenu->IsLoadingMode());
    Tick(5);
    ASSERT_NE(rGlobal->gVersionText[0], '\0');

    // The cards: File 3 on the meadow, File 0 in the cave.
    ASSERT_EQ(rMenu->GetLoadingList()->GetListSize(), 2);
    EXPECT_STREQ(rMenu->GetPreviewInRow(0)->mMapName, "Sample");
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mMapName, "Cave");

    const auto tDrawn = DrawWithAndWithoutVersionText([&] { rMenu->Render(); });
    const ktest::CanvasReadback& tShown = tDrawn.first;
    const ktest::CanvasReadback& tNoVersion = tDrawn.second;
    ASSERT_TRUE(tShown.IsRead());

    EXPECT_NE(tShown.Region(0, 0, 1366, 768), tNoVersion.Region(0, 0, 1366, 768)) << "the version text is drawn";
    for (const TwoDimensionReal& rBox : { rMenu->GetBackBox(), rMenu->GetControlsBox() }) {
        EXPECT_EQ(tShown.Region(rBox.mLft, rBox.mTop, rBox.mRgt, rBox.mBot),
                  tNoVersion.Region(rBox.mLft, rBox.mTop, rBox.mRgt, rBox.mBot))
            << "a box at x " << rBox.mLft << " lies under the version text";
    }
    rMenu->DeactivateLoadingMode();
}

} // namespace
