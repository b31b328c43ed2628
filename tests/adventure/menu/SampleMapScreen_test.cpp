// The sample meadow's map screen as a player opens it: a new game from the main menu,
// the pause menu's "Map" entry chosen by keys. Read off drawn pixels: the meadow's map,
// smaller than the screen, sits in its middle, and the hint names the keys that zoom
// and close it, as the controls bind them.
#include "adventure/SampleScreenText.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "support/SampleGameFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleMapScreen : public ktest::SampleGameTest
{
};

TEST_F(SampleMapScreen, TheMeadowsMapSitsInTheMiddleAndItsHintNamesTheZoomAndCloseKeys)
{
    AdventureMenu* rMenu = nullptr;
    {
        ktest::StderrCapture tQuiet;
        Boot();
        Tick(5);
        Tap(SDL_SCANCODE_RETURN);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RETURN);
        Tick(30);
        ASSERT_NE(Level(), nullptr);
        rMenu = Level()->GetMenu();
        Tap(SDL_SCANCODE_X);
        Tick(30);
        ASSERT_TRUE(rMenu->IsVisible());
        for (int i = 0; i < 4; i++) Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_Z);
        ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMap);
        Tick(40);
        ASSERT_EQ(rMenu->GetMapTimer(), -1);
    }
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Campfire Main");
    ASSERT_NE(rFont, nullptr);
    const float tHintTop = 768.0f - static_cast<float>(rFont->GetTextHeight() + 15);
    const ktest::CanvasReadback tScreen([&] { rMenu->Render(); });
    ASSERT_TRUE(tScreen.IsRead());

    // The map: whatever is drawn above the hint, its middle on the screen's.
    const ktest::CanvasRect tAboveHint{ 0.0f, 0.0f, 1366.0f, tHintTop - 2.0f };
    const ktest::CanvasRect tMap = ktest::BoundsOf(ktest::BrightPoints(tScreen, tAboveHint, 8));
    ASSERT_FALSE(tMap.IsEmpty());
    EXPECT_LT(tMap.mRight - tMap.mLeft, 1366.0f) << "the meadow fits across the screen";
    EXPECT_NEAR((tMap.mLeft + tMap.mRight) * 0.5f, 683.0f, 4.0f) << tMap.mLeft << " to " << tMap.mRight;
    EXPECT_NEAR((tMap.mTop + tMap.mBottom) * 0.5f, 384.0f, 4.0f) << tMap.mTop << " to " << tMap.mBottom;

    // The hint as the player reads it: the name of the key bound to "Activate".
    const char* rKey = mControls->GetNameOfKeyPrimary("Activate");
    ASSERT_NE(rKey, nullptr);
    EXPECT_STREQ(rKey, "Z");
    const char* rCloseKey = mControls->GetNameOfKeyPrimary("Cancel");
    ASSERT_NE(rCloseKey, nullptr);
    const std::string tHint = std::string("Press '") + rKey + "' to Zoom, '" + rCloseKey + "' to Close";
    const ktest::CanvasReadback tAlone([&] { rFont->DrawText(0.0f, tHintTop, 0, 1.0f, tHint.c_str()); });
    EXPECT_FALSE(ktest::BrightPoints(tAlone, { 0.0f, tHintTop, 683.0f, 768.0f }, 128).empty());
    EXPECT_EQ(tScreen.Region(0.0f, tHintTop, 683.0f, 768.0f), tAlone.Region(0.0f, tHintTop, 683.0f, 768.0f))
        << "the hint reads \"" << tHint << "\"";
    AdventureMenu::ResetStatics();
}

} // namespace
