/*
 * Checks the noise generator's life cycle and its values. SetSeed and then Boot prepare it, Roll
 * and RollClamped read it, and Reset returns it to the unbooted state. Sample gathers one set of
 * rolls that the later tests compare or check for range.
 */
#include "core/math/KestrelPerlin.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<float> Sample(const KestrelPerlin& pNoise)
{
    std::vector<float> tValues;
    for (int i = 0; i < 64; i++) {
        // None of these 64 positions is a whole number, where the noise is zero whatever the seed.
        // The second coordinate 1.7 - tX turns negative along the way, so negative input is
        // covered too.
        const float tX = i * 0.37f + 0.11f;
        tValues.push_back(pNoise.Roll(tX));
        tValues.push_back(pNoise.Roll(tX, 1.7f - tX));
        tValues.push_back(pNoise.Roll(tX, tX * 0.5f, 3.3f));
    }
    return tValues;
}

TEST(KestrelPerlin, RollsZeroBeforeBoot)
{
    KestrelPerlin tNoise;
    EXPECT_FALSE(tNoise.IsBooted());
    tNoise.SetSeed(77);
    EXPECT_EQ(tNoise.Roll(0.5f), 0.0f);
    EXPECT_EQ(tNoise.Roll(0.5f, 0.25f, 0.75f), 0.0f);
    // Unbooted, the clamped form gives 0 as well, not the 0.5 that a booted roll of zero maps to.
    EXPECT_EQ(tNoise.RollClamped(0.5f), 0.0f);
    EXPECT_EQ(tNoise.RollClamped(0.5f, 0.25f), 0.0f);

    // Reset undoes a boot completely.
    tNoise.Boot();
    EXPECT_NE(tNoise.Roll(0.5f, 0.25f, 0.75f), 0.0f);
    tNoise.Reset();
    EXPECT_FALSE(tNoise.IsBooted());
    EXPECT_EQ(tNoise.GetSeed(), 0u);
    EXPECT_EQ(tNoise.Roll(0.5f, 0.25f, 0.75f), 0.0f);
}

TEST(KestrelPerlin, SameSeedGivesSameValuesAndOtherSeedsDiffer)
{
    KestrelPerlin tFirst;
    tFirst.SetSeed(1234);
    tFirst.Boot();
    KestrelPerlin tSecond;
    tSecond.SetSeed(1234);
    tSecond.SetFrequency(16.0f); // stored only: no roll reads it
    tSecond.SetOctaves(4);
    tSecond.Boot();
    const std::vector<float> tValues = Sample(tFirst);
    EXPECT_EQ(tValues, Sample(tSecond));

    tSecond.Boot();
    EXPECT_EQ(tValues, Sample(tSecond)) << "booting again with the same seed";

    tSecond.SetSeed(1235);
    tSecond.Boot();
    const std::vector<float> tOther = Sample(tSecond);
    int tDiffering = 0;
    for (size_t i = 0; i < tValues.size(); i++)
        if (tValues[i] != tOther[i]) tDiffering++;
    // There are 64 * 3 = 192 values, so more than 144 must differ. A few may agree by chance.
    EXPECT_GT(tDiffering, static_cast<int>(tValues.size()) * 3 / 4);
}

TEST(KestrelPerlin, ZeroAtWholeNumbersAndBoundedElsewhere)
{
    KestrelPerlin tNoise;
    tNoise.SetSeed(42);
    tNoise.Boot();
    EXPECT_EQ(tNoise.Roll(3.0f), 0.0f);
    EXPECT_EQ(tNoise.RollClamped(3.0f), 0.5f);
    EXPECT_EQ(tNoise.Roll(-7.0f, 12.0f, 255.0f), 0.0f);
    // A float of this size has no fractional part left, so it counts as a whole number.
    EXPECT_EQ(tNoise.Roll(1.0e12f, 3.0f), 0.0f) << "far-out coordinates";
    EXPECT_EQ(tNoise.Roll(NAN), 0.0f);

    bool tAnyNonZero = false;
    for (const float tValue : Sample(tNoise)) {
        EXPECT_GE(tValue, -1.1f);
        EXPECT_LE(tValue, 1.1f);
        if (tValue != 0.0f) tAnyNonZero = true;
    }
    // A generator stuck at zero would pass the range checks above, so one value has to differ from
    // zero.
    EXPECT_TRUE(tAnyNonZero);
    const float tRaw = tNoise.Roll(0.3f, 0.6f, 0.9f);
    EXPECT_EQ(tNoise.RollClamped(0.3f, 0.6f, 0.9f), tRaw * 0.5f + 0.5f);
}

} // namespace
