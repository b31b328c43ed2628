// The sample field's heads-up stamina bar as a player sees it, on a new game started from
// the main menu and played through the real tick: its label reads at the size of the
// field's other words, and once the party walks into the meadow golem the bar goes, so
// nothing of it shows through the combat screen. Everything is read from drawn pixels.
#include "adventure/SampleScreenText.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"

#include <SDL.h>
#include <array>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The bar's frame lines, a warm white that nothing else near the top-left corner uses.
const std::array<int, 3> cxBarFrame = { 230, 230, 210 };
// The corner the bar and its label hold.
const ktest::CanvasRect cxBarCorner{ 0.0f, 0.0f, 260.0f, 24.0f };

class SampleFieldHud : public ktest::SampleGameTest
{
protected:
    ktest::CanvasReadback DrawField()
    {
        return ktest::CanvasReadback([&] {
            if (Level()) Level()->Render();
        });
    }
    // Pixels of the bar's frame in the corner.
    static int FramePixels(const ktest::CanvasReadback& pShot)
    {
        int tCount = 0;
        for (int y = 0; y < 30; y++) {
            for (int x = 0; x < static_cast<int>(cxBarCorner.mRight * pShot.GetWidth() / 1366.0f); x++) {
                const std::array<int, 3> tPixel = pShot.WindowPixel(x, y);
                bool tNear = true;
                for (int c = 0; c < 3; c++) tNear = tNear && std::abs(tPixel[c] - cxBarFrame[c]) <= 6;
                tCount += tNear ? 1 : 0;
            }
        }
        return tCount;
    }
};

TEST_F(SampleFieldHud, StaminaLabelIsAsTallAsTheFieldsWords)
{
    BootToNewGame();
    ASSERT_NE(Level(), nullptr);
    Tick(20);
    const ktest::CanvasReadback tShot = DrawField();
    ASSERT_TRUE(tShot.IsRead());
    ASSERT_GT(FramePixels(tShot), 0) << "no stamina bar on the field";
    // The label's white letters, right of the bar: capitals of at least 13 canvas pixels,
    // those of the field's sixteen-pixel face, so that three quarters of them still read.
    const ktest::CanvasRect tLetters =
        ktest::BoundsOf(ktest::BrightPoints(tShot, { 108.0f, 0.0f, cxBarCorner.mRight, cxBarCorner.mBottom }, 250));
    ASSERT_FALSE(tLetters.IsEmpty()) << "no label beside the stamina bar";
    EXPECT_GE(tLetters.mBottom - tLetters.mTop, 13.0f);
    EXPECT_GE(tLetters.mRight - tLetters.mLeft, 60.0f);
}

TEST_F(SampleFieldHud, StaminaBarLeavesWhenTheCombatScreenOpens)
{
    BootToNewGame();
    ASSERT_NE(Level(), nullptr);
    Tick(20);
    ASSERT_GT(FramePixels(DrawField()), 0) << "no stamina bar on the field";
    ASSERT_TRUE(WalkIntoTheGolem());
    // The combat screen has faded in.
    Tick(60);
    ASSERT_TRUE(InCombat());
    const ktest::CanvasReadback tShot = DrawField();
    ASSERT_TRUE(tShot.IsRead());
    EXPECT_EQ(FramePixels(tShot), 0) << "the field's stamina bar shows through the combat screen";
}

} // namespace
