// The sample's loading screen in a window smaller than the canvas (800 x 600, the canvas
// at little more than half its size): with the bar full, the word on it reads as seven
// black letters standing apart on the red.
#include "core/base/Global.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "present/ui/LoadInterrupt.h"
#include "support/DisplayStaticsGuard.h"
#include "support/SampleGameFixture.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using SampleLoadingScreen = ktest::SampleGameTest;

TEST_F(SampleLoadingScreen, TheFullBarsWordReadsAsSevenBlackLettersInASmallWindow)
{
    Boot();
    // The screen the game makes at start-up, from the sample's images.
    LoadInterrupt tScreen;
    ktest::ValueGuard<LoadInterrupt*> tInstalled{Global::Shared()->gLoadInterrupt, &tScreen};
    LoadInterrupt* rLoad = LoadInterrupt::Fetch();
    ASSERT_EQ(rLoad, &tScreen);
    rLoad->InitFrom("Data/Loading.blf");
    ASSERT_TRUE(rLoad->AreImagesComplete());
    ktest::DisplayStaticsGuard tDisplay;
    ktest::ValueGuard<bool> tSuppressAll{BirchBitmap::xSuppressInterrupt, false};
    Global::Shared()->gWindowWidth = 800;
    Global::Shared()->gWindowHeight = 600;
    Global::Shared()->gCanvasWidth = 1366;
    Global::Shared()->gCanvasHeight = 768;
    DisplayManager::xUseHardLetterbox = true;
    rLoad->SetSuppression(false);
    rLoad->Reset(100);
    {
        // Drawn into the window's back buffer and read there, before any swap.
        ktest::ValueGuard<DisplayManager*> tNoSwap{Global::Shared()->gDisplayManager, nullptr};
        for (int i = 0; i < 95; i++) LoadInterrupt::Interrupt();
        rLoad->Finish();
    }

    int tW = 0, tH = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &tW, &tH);
    ASSERT_GE(tW, 800);
    ASSERT_GE(tH, 600);
    std::vector<uint8_t> tPixels(static_cast<size_t>(tW) * tH * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, tW, tH, GL_RGB, GL_UNSIGNED_BYTE, tPixels.data());

    // The bar's canvas rectangle (400 wide, centred, from y 400) in window pixels.
    const auto tWindowX = [](float pX) { return DisplayManager::xHorizontalOffset + static_cast<int>(pX * DisplayManager::xViewportW / 1366.0f); };
    const auto tWindowRow = [](float pY) { return DisplayManager::xVerticalOffset + static_cast<int>((768.0f - pY) * DisplayManager::xViewportH / 768.0f); };
    const int tX0 = tWindowX(486.0f), tX1 = tWindowX(880.0f);
    const int tRowTop = tWindowRow(401.0f), tRowBottom = tWindowRow(423.0f);
    int tFill = 0, tInk = 0;
    std::vector<bool> tInkColumn(static_cast<size_t>(tX1 - tX0), false);
    for (int tRow = tRowBottom; tRow <= tRowTop; tRow++) {
        for (int x = tX0; x < tX1; x++) {
            const uint8_t* rPixel = &tPixels[(static_cast<size_t>(tRow) * tW + x) * 3];
            if (rPixel[0] >= 150 && rPixel[1] < 40 && rPixel[2] < 40) tFill++;
            if (rPixel[0] < 16 && rPixel[1] < 16 && rPixel[2] < 16) {
                tInk++;
                tInkColumn[static_cast<size_t>(x - tX0)] = true;
            }
        }
    }
    EXPECT_GT(tFill, tInk * 3) << "the bar is not filled red";
    EXPECT_GT(tInk, 150) << "no black word on the bar";
    int tLetters = 0;
    for (size_t i = 0; i < tInkColumn.size(); i++) {
        if (tInkColumn[i] && (i == 0 || !tInkColumn[i - 1])) tLetters++;
    }
    EXPECT_EQ(tLetters, 7) << "LOADING's letters run together or are lost";
}

} // namespace
