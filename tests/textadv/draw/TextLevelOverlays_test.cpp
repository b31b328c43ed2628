// Map overlays and the player map: scrolling and wrapping, refused wrap sizes, the
// fade timers, the stencil rules of the centred and tiled modes, the layers'
// priority order and fade, "Escape", and the script keys that reach them.
#include "TextLevelDrawFixture.h"

#include "textadv/draw/HarshOverlayPack.h"
#include "textadv/draw/TextLevelPlayerMapPack.h"

#include <SDL.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using ktest::RGB;

// Checks the overlays from the arithmetic up: first the offset wrapping on its own, then a level
// driven by direct calls and script strings, and last the colours read back from the drawn screen.
// The level tests call Build before touching mLevel, move scrolling and fades on with Tick, and
// call Redraw before sampling again after a change. Test images are flat colours, so the colour at
// a point tells which layer reached it.
TEST(HarshOverlayPack, OffsetsWrapWithinTheWrapSize)
{
    HarshOverlayPack tOverlay;
    tOverlay.Initialize();
    tOverlay.mSpeedX = 3.0f;
    tOverlay.mSpeedY = -3.0f;
    tOverlay.mWrapWidth = 10.0f;
    tOverlay.mWrapHeight = 10.0f;
    // The step past 9 would be 12, which wraps to 2 and carries the remainder on instead of
    // restarting at 0; later 8 + 3 = 11 wraps to 1.
    const float cxX[] = { 3, 6, 9, 2, 5, 8, 1 };
    // A negative offset keeps its sign when it wraps: -12 becomes -2, not 8.
    const float cxY[] = { -3, -6, -9, -2, -5, -8, -1 };
    for (int i = 0; i < 7; i++) {
        tOverlay.Scroll();
        EXPECT_FLOAT_EQ(tOverlay.mOffsetX, cxX[i]) << i;
        EXPECT_FLOAT_EQ(tOverlay.mOffsetY, cxY[i]) << i;
    }
}

TEST(HarshOverlayPack, HugeAndNonFiniteValuesWrapInOneStep)
{
    const float cxInf = std::numeric_limits<float>::infinity();
    const float cxNaN = std::numeric_limits<float>::quiet_NaN();
    // At this size a float does not change when 10 is subtracted, so wrapping by repeated
    // subtraction would never end; the remainder has to come from one step.
    EXPECT_FLOAT_EQ(WrapOverlayOffset(1.0e30f, 10.0f), std::fmod(1.0e30f, 10.0f));
    EXPECT_LT(std::fabs(WrapOverlayOffset(-3.0e38f, 7.0f)), 7.0f);
    // An offset that is not finite, or a wrap size that is zero, negative or infinite, has no
    // usable remainder and gives 0.
    EXPECT_EQ(WrapOverlayOffset(cxInf, 10.0f), 0.0f);
    EXPECT_EQ(WrapOverlayOffset(cxNaN, 10.0f), 0.0f);
    EXPECT_EQ(WrapOverlayOffset(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(WrapOverlayOffset(5.0f, -4.0f), 0.0f);
    EXPECT_EQ(WrapOverlayOffset(5.0f, cxInf), 0.0f);
}

class TextLevelOverlays : public ktest::TextLevelDrawTest
{
protected:
    // The cast is unchecked. The result is null when no overlay has that name, as after a refused
    // registration.
    HarshOverlayPack* Overlay(const char* pName)
    {
        return static_cast<HarshOverlayPack*>(mLevel->GetOverlays()->GetElementByName(pName));
    }
    void Ticks(int pCount)
    {
        for (int i = 0; i < pCount; i++) Tick();
    }
};

TEST_F(TextLevelOverlays, RegisterRefusesMissingNamesAndWrapSizesOfZeroOrLess)
{
    Build();
    mLevel->RegisterOverlay(nullptr, "Root/Images/X", 1, 0, 0, 0, 0, 10, 10);
    mLevel->RegisterOverlay("A", nullptr, 1, 0, 0, 0, 0, 10, 10);
    mLevel->RegisterOverlay("B", "Root/Images/X", 1, 0, 0, 0, 0, 10, 0);
    mLevel->RegisterOverlay("C", "Root/Images/X", 1, 0, 0, 0, 0, -10, 10);
    EXPECT_EQ(mLevel->GetOverlays()->GetListSize(), 0);
    // The script key meets the same refusal as the direct call, yet the script itself still runs
    // without an error.
    ASSERT_TRUE(Run("TL_SetProperty('Register Overlay', 'D', 'Root/Images/X', 1, 0, 0, 3, 0, 10, 0)"));
    EXPECT_EQ(mLevel->GetOverlays()->GetListSize(), 0);
    ASSERT_TRUE(Run("TL_SetProperty('Register Overlay', 'Rain', 'Root/Images/X', 1, 0, 0, 3, 0, 10, 10)"));
    ASSERT_NE(Overlay("Rain"), nullptr);
    // An image path that finds nothing does not refuse the overlay; it is listed with a null
    // image, which "Modify Overlay" can fill later.
    EXPECT_EQ(Overlay("Rain")->rImage, nullptr);
    Solid("Root/Images/Test/Overlays/Rain", 8, 8, { 0, 0, 255 });
    ASSERT_TRUE(Run("TL_SetProperty('Modify Overlay', 'Rain', 'Root/Images/Test/Overlays/Rain')"));
    EXPECT_NE(Overlay("Rain")->rImage, nullptr);
    ASSERT_TRUE(Run("TL_SetProperty('Clear Overlays')"));
    EXPECT_EQ(mLevel->GetOverlays()->GetListSize(), 0);
}

TEST_F(TextLevelOverlays, OverlaysFadeOverTwentyTicksAndRestOnceHidden)
{
    Build();
    mLevel->RegisterOverlay("Rain", "Root/Images/X", 1, 0, 0, 3, 0, 10, 10);
    Tick();
    // Overlays do not scroll while the mode is off and the timer is 0.
    EXPECT_EQ(Overlay("Rain")->mOffsetX, 0.0f);
    ASSERT_TRUE(Run("TL_SetProperty('Activate Overlays')"));
    Ticks(3);
    EXPECT_EQ(mLevel->GetOverlayTimer(), 3);
    // Three ticks at speed 3 give 9, just short of the wrap width of 10.
    EXPECT_FLOAT_EQ(Overlay("Rain")->mOffsetX, 9.0f);
    Ticks(30);
    EXPECT_EQ(mLevel->GetOverlayTimer(), 20);
    ASSERT_TRUE(Run("TL_SetProperty('Deactivate Overlays')"));
    Ticks(20);
    EXPECT_EQ(mLevel->GetOverlayTimer(), 0);
    const float tRest = Overlay("Rain")->mOffsetX;
    Ticks(2);
    EXPECT_EQ(Overlay("Rain")->mOffsetX, tRest);
}

TEST_F(TextLevelOverlays, TiledModeSparesACentredPictureAndOtherModesCoverIt)
{
    Solid("Root/Images/Test/Overlays/Picture", 100, 100, { 255, 0, 0 });
    Solid("Root/Images/Test/Overlays/Rain", 8, 8, { 0, 0, 255 });
    Build();
    // A still picture has no use for a wrap size, but registration refuses 0, so it passes 1.
    mLevel->RegisterOverlay("Picture", "Root/Images/Test/Overlays/Picture", 0, 0, 0, 0, 0, 1, 1);
    mLevel->RegisterOverlay("Rain", "Root/Images/Test/Overlays/Rain", 1, 0, 0, 0, 0, 8, 8);
    mLevel->ActivateOverlayMode();
    Ticks(20);
    // This point lies on the centred picture, the next one on the pane beside it, and the third
    // outside the pane, where no overlay may draw.
    EXPECT_TRUE(Near(470, 190, { 255, 0, 0 }));
    EXPECT_TRUE(Near(700, 100, { 0, 0, 255 }));
    EXPECT_TRUE(Near(975, 200, cxFrame));
    Overlay("Rain")->mMode = 2;
    Redraw();
    EXPECT_TRUE(Near(470, 190, { 0, 0, 255 }));
    EXPECT_TRUE(Near(700, 100, { 0, 0, 255 }));
    // Half faded, the overlays show at half strength over the pane.
    mLevel->DeactivateOverlayMode();
    // Ten of the twenty fade ticks leave the timer at 10, hence the strength of 10 / 20 = 0.5.
    Ticks(10);
    Redraw();
    EXPECT_TRUE(Near(700, 100, Over({ 0, 0, 255 }, cxFrame, 0.5f)));
}

TEST_F(TextLevelOverlays, PlayerMapDrawsVisibleLayersByPriorityAndFades)
{
    // The layers share their top left corner and grow in size, so 50 lies on all three, 150 on Low
    // and Hidden, and 250 on Hidden alone.
    Solid("Root/Images/Test/Map/High", 100, 100, { 255, 0, 0 });
    Solid("Root/Images/Test/Map/Low", 200, 200, { 0, 0, 255 });
    Solid("Root/Images/Test/Map/Hidden", 300, 300, { 0, 255, 0 });
    Build();
    ASSERT_TRUE(Run("TL_SetProperty('Register Map Layer', 'High', 5, 'Root/Images/Test/Map/High')"));
    ASSERT_TRUE(Run("TL_SetProperty('Register Map Layer', 'Low', 1, 'Root/Images/Test/Map/Low')"));
    // Never made visible, this layer would cover both others by its priority of 10 if it were
    // drawn.
    ASSERT_TRUE(Run("TL_SetProperty('Register Map Layer', 'Hidden', 10, 'Root/Images/Test/Map/Hidden')"));
    ASSERT_TRUE(Run("TL_SetProperty('Set Layer Visible', 'High', true)"));
    ASSERT_TRUE(Run("TL_SetProperty('Set Layer Visible', 'Low', true)"));
    // High was registered first, so Low at the head shows the list is sorted by rising priority;
    // later layers draw over earlier ones.
    EXPECT_EQ(static_cast<TextLevelPlayerMapPack*>(mLevel->GetPlayerMapLayers()->GetHead())->mPriority, 1);
    ASSERT_TRUE(Run("TL_SetProperty('Show Player Map')"));
    for (int i = 0; i < 30; i++) Tick();
    EXPECT_EQ(mLevel->GetPlayerMapTimer(), 30);
    EXPECT_TRUE(Near(50, 50, { 255, 0, 0 }));
    EXPECT_TRUE(Near(150, 150, { 0, 0, 255 }));
    EXPECT_TRUE(Near(250, 250, cxFrame));
    // Half-way the layers show at the eased strength.
    mLevel->DeactivatePlayerMap();
    for (int i = 0; i < 15; i++) Tick();
    Redraw();
    EXPECT_TRUE(Near(150, 150, Over({ 0, 0, 255 }, cxFrame, 0.5f)));
    for (int i = 0; i < 15; i++) Tick();
    Redraw();
    EXPECT_TRUE(Near(150, 150, cxFrame));
}

TEST_F(TextLevelOverlays, EscapeOnTheNextTickClosesThePlayerMapAndItHoldsTheInputMeanwhile)
{
    Build();
    mLevel->ActivatePlayerMap();
    // The argument tells whether the input is already taken. The result is true if it was, or
    // while the map holds it, as the last two checks show once the map has gone.
    EXPECT_TRUE(mLevel->UpdatePlayerMap(false));
    EXPECT_TRUE(mLevel->UpdatePlayerMap(true));
    EXPECT_TRUE(mLevel->IsPlayerMapActive());
    mControls->InformOfPress(SDL_SCANCODE_ESCAPE, -2, -2);
    Tick();
    EXPECT_FALSE(mLevel->IsPlayerMapActive());
    mControls->InformOfRelease(SDL_SCANCODE_ESCAPE, -2, -2);
    const int tTimer = mLevel->GetPlayerMapTimer();
    // Closing clears the active flag at once, while the timer still has to run down.
    EXPECT_GT(tTimer, 0);
    for (int i = 0; i < 30; i++) Tick();
    EXPECT_EQ(mLevel->GetPlayerMapTimer(), 0);
    EXPECT_FALSE(mLevel->UpdatePlayerMap(false));
    EXPECT_TRUE(mLevel->UpdatePlayerMap(true));
}

} // namespace
