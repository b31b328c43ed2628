// The floating indicators' fades and floats, and the heart and shield tokens'
// slides, falls and values, without drawing.
#include "textadv/wordcards/IndicatorPack.h"
#include "textadv/wordcards/PlayerUIObject.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Drives single indicators and tokens with no combat, fonts or images around them: set up, jump or
// step to a tick, then read the computed state. Indicators are asked for an offset and an alpha at
// a given tick, while tokens keep their own position and change it in Update. Expected values
// follow from the easing and speed rules, so changing a curve or a length means changing the
// numbers here.
TEST(IndicatorPack, ShortLivesFadeInOnlyAndLongOnesFadeOutToo)
{
    IndicatorPack tShort;
    tShort.Initialize();
    tShort.SetMaxTimer(10);
    tShort.SetUpdateFloatFadeout(50.0f);
    float tY = 0.0f;
    float tAlpha = 0.0f;
    // Starts below zero so that the first alpha, which may be 0, still counts as a rise.
    float tLast = -1.0f;
    for (int i = 0; i < 10; i++) {
        // Read before Update, so the ticks seen are 0 to 9; the finished tick 10 is not part of
        // the check.
        tShort.ComputeDrawState(tY, tAlpha);
        EXPECT_GT(tAlpha, tLast) << "tick " << i;
        tLast = tAlpha;
        tShort.Update();
    }
    EXPECT_TRUE(tShort.IsComplete());

    IndicatorPack tLong;
    tLong.Initialize();
    tLong.SetMaxTimer(180);
    tLong.SetUpdateFloatFadeout(50.0f);
    // The rise is 50 x (1 - (1 - t)²), with t the share of life passed. At tick 15 of 180, t is
    // 1/12 and the rise 50 x 23/144 = 7.986; halfway it is 50 x 0.75 = 37.5.
    struct Case
    {
        int mTick;
        float mAlpha;
        float mRise;
    };
    // Alpha: eased in over 15 ticks, out over the last 15; the rise eases out over the life.
    for (const Case& rCase : { Case{ 0, 0.0f, 0.0f }, Case{ 15, 1.0f, 7.98611f }, Case{ 90, 1.0f, 37.5f },
                               Case{ 165, 1.0f, 49.6528f }, Case{ 180, 0.0f, 50.0f } }) {
        SCOPED_TRACE(rCase.mTick);
        tLong.SetCurTimer(rCase.mTick);
        tLong.ComputeDrawState(tY, tAlpha);
        EXPECT_NEAR(tAlpha, rCase.mAlpha, 1e-3f);
        // Y grows downwards, so a rise is a negative offset.
        EXPECT_NEAR(-tY, rCase.mRise, 1e-3f);
    }

    // A negative distance sinks; a still indicator neither moves nor fades.
    tLong.SetUpdateFloatFadeout(-15.0f);
    tLong.SetCurTimer(180);
    tLong.ComputeDrawState(tY, tAlpha);
    EXPECT_FLOAT_EQ(tY, 15.0f);
    tLong.SetUpdateNone();
    // Tick 3 lies inside the fade-in, where a fading indicator would still be partly clear.
    tLong.SetCurTimer(3);
    tLong.ComputeDrawState(tY, tAlpha);
    EXPECT_FLOAT_EQ(tY, 0.0f);
    EXPECT_FLOAT_EQ(tAlpha, 1.0f);
}

TEST(IndicatorPack, SettersClampTheirValues)
{
    IndicatorPack tPack;
    tPack.Initialize();
    // A life of at least one tick keeps the share of life passed from dividing by zero, and one
    // Update completes it.
    tPack.SetMaxTimer(0);
    EXPECT_EQ(tPack.mLength, 1);
    tPack.Update();
    EXPECT_TRUE(tPack.IsComplete());
    tPack.SetCurTimer(-4);
    EXPECT_EQ(tPack.mTick, 0);
    tPack.SetSize(0.0f);
    EXPECT_FLOAT_EQ(tPack.mSize, 1.0f);
    tPack.SetSize(-2.0f);
    EXPECT_FLOAT_EQ(tPack.mSize, 1.0f);
    // Longer text is cut at 255 characters and not refused.
    tPack.SetString(std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(tPack.mText), std::string(255, 'x'));
}

TEST(PlayerUIObject, SlidesByDistanceAndFallsUnderGravity)
{
    struct Case
    {
        float mDistance;
        int mTicks;
    };
    // A slide takes one tick per 10 units, rounded up, but at least 5: 150 gives 15, 151 gives 16,
    // and no distance at all still gives 5.
    for (const Case& rCase : { Case{ 0.0f, 5 }, Case{ 150.0f, 15 }, Case{ 151.0f, 16 } }) {
        SCOPED_TRACE(rCase.mDistance);
        PlayerUIObject tToken;
        tToken.Initialize();
        tToken.MoveToInstant(10.0f, 20.0f);
        tToken.MoveToSlide(10.0f, 20.0f + rCase.mDistance);
        EXPECT_EQ(tToken.mSlideLength, rCase.mTicks);
        for (int i = 0; i < rCase.mTicks; i++) tToken.Update();
        EXPECT_FALSE(tToken.IsSliding());
        EXPECT_FLOAT_EQ(tToken.mY, 20.0f + rCase.mDistance);
        EXPECT_EQ(tToken.mAge, rCase.mTicks);
    }

    srand(5);
    PlayerUIObject tToken;
    tToken.Initialize();
    tToken.MoveToInstant(100.0f, 600.0f);
    // The fall starts with a random sideways speed and a push upwards, hence the negative range
    // for Y.
    tToken.MoveGravity();
    EXPECT_TRUE(tToken.mIsFalling);
    EXPECT_GE(tToken.mFallSpeedX, -10.0f);
    EXPECT_LE(tToken.mFallSpeedX, 10.0f);
    EXPECT_GE(tToken.mFallSpeedY, -7.0f);
    EXPECT_LE(tToken.mFallSpeedY, -3.0f);
    // Kept aside because Update changes the speed. The token moves by the old speed first and
    // gravity is added afterwards; the other order would put it 0.625 lower.
    const float tSpeedY = tToken.mFallSpeedY;
    tToken.Update();
    EXPECT_FLOAT_EQ(tToken.mY, 600.0f + tSpeedY);
    EXPECT_FLOAT_EQ(tToken.mFallSpeedY, tSpeedY + 0.625f);
}

TEST(PlayerUIObject, ValueCountsTheSixElementBits)
{
    struct Case
    {
        uint8_t mElements;
        int mValue;
    };
    PlayerUIObject tToken;
    tToken.Initialize();
    // Bits 64 and 128 are not elements and add nothing: 32 | 64 counts as 1.
    for (const Case& rCase : { Case{ 0, 0 }, Case{ 1 | 2, 2 }, Case{ 63, 6 }, Case{ 64 | 128, 0 }, Case{ 32 | 64, 1 } }) {
        tToken.mElements = rCase.mElements;
        EXPECT_EQ(tToken.ComputeValue(), rCase.mValue) << int(rCase.mElements);
    }
}

} // namespace
