// The map manager's screen shake: ten full swings along x over the shake, counted
// down by its Update, and start requests it refuses.
#include "world/maps/MapManager.h"

#include <gtest/gtest.h>

namespace {

struct Factors
{
    float mX = 99.0f;
    float mY = 99.0f;
};

Factors ShakeOf(const MapManager& pManager)
{
    Factors tFactors;
    pManager.GetShakeFactors(tFactors.mX, tFactors.mY);
    return tFactors;
}

// 40 ticks of magnitude 4: with t ticks left the swing is at t/40 of ten turns, so
// 39 left is three quarters into a turn (-4), 38 a half turn (0), 37 a quarter (4).
TEST(MapManagerShake, SwingsAlongXAndStopsWhenItsTicksRunOut)
{
    MapManager tManager;
    EXPECT_EQ(ShakeOf(tManager).mX, 0.0f);
    EXPECT_EQ(ShakeOf(tManager).mY, 0.0f);

    tManager.BeginShake(4.0f, 40);
    const float tExpected[] = {-4.0f, 0.0f, 4.0f, 0.0f, -4.0f};
    for (float rExpected : tExpected) {
        tManager.Update();
        const Factors tFactors = ShakeOf(tManager);
        EXPECT_NEAR(tFactors.mX, rExpected, 1e-3f);
        EXPECT_EQ(tFactors.mY, 0.0f);
    }
    // Tick 39 leaves one tick: a quarter turn.
    for (int i = 6; i <= 39; i++) tManager.Update();
    EXPECT_NEAR(ShakeOf(tManager).mX, 4.0f, 1e-3f);
    tManager.Update();
    EXPECT_EQ(ShakeOf(tManager).mX, 0.0f) << "the 40th tick ends the shake";
    tManager.Update();
    EXPECT_EQ(ShakeOf(tManager).mX, 0.0f);
}

TEST(MapManagerShake, BadStartsLeaveTheRunningShakeAlone)
{
    MapManager tManager;
    tManager.BeginShake(-1.0f, 40);
    tManager.BeginShake(4.0f, 0);
    tManager.Update();
    EXPECT_EQ(ShakeOf(tManager).mX, 0.0f) << "nothing was started";

    tManager.BeginShake(4.0f, 40);
    tManager.Update();
    tManager.BeginShake(-0.5f, 10);
    tManager.BeginShake(9.0f, 0);
    tManager.BeginShake(9.0f, -3);
    tManager.Update();
    tManager.Update();
    EXPECT_NEAR(ShakeOf(tManager).mX, 4.0f, 1e-3f) << "still the 40-tick shake, 37 ticks left";

    // A good start replaces it and swings over its own length: 16 ticks, so with
    // 2 left it is a quarter past its ninth turn (the old shake would be at 0).
    tManager.BeginShake(2.0f, 16);
    for (int i = 0; i < 14; i++) tManager.Update();
    EXPECT_NEAR(ShakeOf(tManager).mX, 2.0f, 1e-3f);
    tManager.Update();
    tManager.Update();
    EXPECT_EQ(ShakeOf(tManager).mX, 0.0f);
}

} // namespace
