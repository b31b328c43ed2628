// The sample adventure's pause menu as a player opens it: a new game started from the
// main menu's "Adventure", the meadow reached and X pressed; and the canvas's pixels
// read back as the player sees them.
#pragma once
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/Common.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"
#include "support/StderrCapture.h"
#include "support/TroubleLines.h"

#include <SDL.h>
#include <array>
#include <string>

namespace ktest {

class SamplePauseMenuTest : public SampleGameTest
{
protected:
    // The meadow of a new game, or null.
    AdventureLevel* StartNewGame()
    {
        StderrCapture tCapture;
        Boot();
        Tick(5);
        Tap(SDL_SCANCODE_RETURN);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RETURN);
        Tick(30);
        mPrinted += tCapture.Stop();
        return Level();
    }
    AdventureMenu* OpenPauseMenu()
    {
        AdventureLevel* rLevel = StartNewGame();
        if (!rLevel) return nullptr;
        StderrCapture tCapture;
        Tap(SDL_SCANCODE_X);
        Tick(30);
        mPrinted += tCapture.Stop();
        AdventureMenu* rMenu = rLevel->GetMenu();
        return rMenu && rMenu->IsVisible() ? rMenu : nullptr;
    }
    // Nothing the play printed, from start-up to the end of pRest, reports trouble.
    void ExpectNoTrouble(StderrCapture& pRest)
    {
        EXPECT_EQ(Joined(TroubleLines(mPrinted + pRest.Stop())), "");
    }
    void TearDown() override
    {
        // Start-up's scripts set the sample's version text.
        CopyBounded(rGlobal->gVersionText, sizeof(rGlobal->gVersionText), mSavedVersion.c_str());
        AdventureMenu::ResetStatics();
        SampleGameTest::TearDown();
    }
    // The whole field as the player sees it, the menu over it.
    CanvasReadback DrawField()
    {
        return CanvasReadback([&] {
            if (Level()) Level()->Render();
        });
    }
    // The window pixel under a canvas point.
    static std::array<int, 3> Pixel(const CanvasReadback& pCanvas, float pX, float pY)
    {
        return pCanvas.WindowPixel(static_cast<int>(pX * pCanvas.GetWidth() / 1366.0f),
                                   static_cast<int>(pY * pCanvas.GetHeight() / 768.0f));
    }

    const std::string mSavedVersion = rGlobal->gVersionText;
    // What start-up and opening the menu printed.
    std::string mPrinted;
};

} // namespace ktest
