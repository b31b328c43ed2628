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

// Each card's map name, found as the pixels that change when the name is blanked, lies
// inside its card's 8-pixel border, none of it on or below the bottom edge's band.
TEST_F(SampleBrowserLayout, EachCardsMapNameLiesInsideItsCard)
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
    ASSERT_EQ(rMenu->GetLoadingList()->GetListSize(), 2);
    // Row 0 highlighted as a player hovering it sees it, row 1 plain.
    Tap(SDL_SCANCODE_DOWN);

    for (int tRow = 0; tRow < 2; tRow++) {
        LoadingPack* rPack = rMenu->GetPreviewInRow(tRow);
        ASSERT_NE(rPack, nullptr);
        const std::string tName = rPack->mMapName;
        const float tTop = 230.4f + tRow * (115.2f + 7.68f);
        const float tBot = tTop + 115.2f;
        ktest::CanvasReadback tWith([&] { rMenu->Render(); });
        rPack->mMapName[0] = '\0';
        ktest::CanvasReadback tWithout([&] { rMenu->Render(); });
        CopyBounded(rPack->mMapName, sizeof(rPack->mMapName), tName.c_str());
        ASSERT_TRUE(tWith.IsRead());

        // Row by row of the card's lower half: the last canvas row where the name shows.
        float tLowest = -1.0f;
        for (float y = tTop + 57.0f; y < tBot + 4.0f; y += 1.0f) {
            if (tWith.Region(136.6f, y, 700.0f, y + 1.0f) != tWithout.Region(136.6f, y, 700.0f, y + 1.0f)) tLowest = y;
        }
        ASSERT_GE(tLowest, 0.0f) << tName << " is not drawn";
        EXPECT_LT(tLowest + 1.0f, tBot - 8.0f + 1.5f) << tName << " reaches row " << tLowest << " of a card ending at " << tBot;
    }
    rMenu->DeactivateLoadingMode();
}

} // namespace
