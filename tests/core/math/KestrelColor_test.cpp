/*
 * Checks how colours are built from integers and floats, copied, and sent to OpenGL as the current
 * drawing colour. The first two tests need no graphics; the mixer test runs on the GLTest fixture
 * and reads the colour back from OpenGL after a change.
 */
#include "core/math/KestrelColor.h"

#include "support/GLContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

void ExpectColor(const KestrelColor& pColor, float pR, float pG, float pB, float pA)
{
    EXPECT_EQ(pColor.r, pR);
    EXPECT_EQ(pColor.g, pG);
    EXPECT_EQ(pColor.b, pB);
    EXPECT_EQ(pColor.a, pA);
}

TEST(KestrelColor, IntegerFormsDivideBy255WithoutClamping)
{
    // 128 / 255.0f repeats the division because the comparison is exact. The form without alpha
    // gives an opaque colour.
    ExpectColor(KestrelColor::MapRGBAI(255, 128, 0, 255), 1.0f, 128 / 255.0f, 0.0f, 1.0f);
    ExpectColor(KestrelColor::MapRGBI(51, 0, 255), 0.2f, 0.0f, 1.0f, 1.0f);

    KestrelColor tColor;
    tColor.SetRGBAI(510, -255, 0, 0);
    ExpectColor(tColor, 2.0f, -1.0f, 0.0f, 0.0f);
    // Alpha was 0 before this call, so the 1 expected below shows that it is set and not left
    // alone.
    tColor.SetRGBI(0, 0, 0);
    ExpectColor(tColor, 0.0f, 0.0f, 0.0f, 1.0f);
}

TEST(KestrelColor, FloatFormsDefaultsAndStatics)
{
    ExpectColor(KestrelColor::MapRGBF(0.1f, 0.2f, 0.3f), 0.1f, 0.2f, 0.3f, 1.0f);
    KestrelColor tColor = KestrelColor::MapRGBAF(0.1f, 0.2f, 0.3f, 0.4f);
    KestrelColor tCopy;
    tCopy.CloneFrom(tColor);
    ExpectColor(tCopy.Clone(), 0.1f, 0.2f, 0.3f, 0.4f);
    tColor.SetDefault();
    ExpectColor(tColor, 1.0f, 1.0f, 1.0f, 1.0f);

    ExpectColor(KestrelColor::cxWhite, 1.0f, 1.0f, 1.0f, 1.0f);
    ExpectColor(KestrelColor::cxGrey, 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColor(KestrelColor::cxBlack, 0.0f, 0.0f, 0.0f, 1.0f);
}

class KestrelColorMixer : public ktest::GLTest
{
protected:
    static KestrelColor CurrentColor()
    {
        // GL_CURRENT_COLOR writes four floats, so the array must hold four.
        float tValues[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, tValues);
        return KestrelColor::MapRGBAF(tValues[0], tValues[1], tValues[2], tValues[3]);
    }
};

TEST_F(KestrelColorMixer, SetsAndClearsTheDrawingColour)
{
    const KestrelColor tRed = KestrelColor::MapRGBAF(1.0f, 0.0f, 0.0f, 0.5f);
    tRed.SetAsMixer();
    ExpectColor(CurrentColor(), 1.0f, 0.0f, 0.0f, 0.5f);
    // The given alpha replaces the colour's own 0.5; multiplying them would give 0.125.
    tRed.SetAsMixerAlpha(0.25f);
    ExpectColor(CurrentColor(), 1.0f, 0.0f, 0.0f, 0.25f);
    // False picks the second of the two colours. The expected colour differs from the one before
    // it at each step here, so a call that did nothing would be noticed.
    KestrelColor::ConditionalMixer(false, tRed, KestrelColor::cxBlack);
    ExpectColor(CurrentColor(), 0.0f, 0.0f, 0.0f, 1.0f);
    KestrelColor::SetMixer(0.0f, 1.0f, 0.0f, 0.0f);
    ExpectColor(CurrentColor(), 0.0f, 1.0f, 0.0f, 0.0f);
    KestrelColor::ClearMixer();
    ExpectColor(CurrentColor(), 1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace
