/*
 * Checks how the map manager takes, keeps and gives up a level, and which pixels its movement and
 * box-edge queries look at. A stub level blocks a chosen set of whole pixels, so blocking a single
 * pixel and asking each query in turn shows whether that query probes it. The manager owns a level
 * it has received, so the tests create levels with new and leave the deleting to it. The step of
 * the walks is a static shared by all managers, so a test that changes it does so through a guard.
 */
#include "world/maps/MapManager.h"

#include "core/math/ThreeDimensionReal.h"
#include "world/maps/RootLevel.h"

#include "support/ValueGuard.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

// A level that blocks exactly the pixels it is given and notes the points asked.
class PixelLevel : public RootLevel
{
public:
    std::set<std::pair<int, int>> mBlocked;
    int* mDeleted = nullptr;
    ~PixelLevel() override { if (mDeleted) (*mDeleted)++; }
    bool GetClipAt(float pX, float pY, float /*pZ*/) override
    {
        // The casts cut toward zero, so a probe at 4.9 asks about pixel 4.
        return mBlocked.count({static_cast<int>(pX), static_cast<int>(pY)}) > 0;
    }
};

ThreeDimensionReal Box(float pL, float pT, float pR, float pB)
{
    ThreeDimensionReal tBox{};
    tBox.mLft = pL; tBox.mTop = pT; tBox.mRgt = pR; tBox.mBot = pB;
    return tBox;
}

TEST(MapManager, LevelHandOverDeletesOnlyTheReplacedLevel)
{
    int tDeleted = 0;
    MapManager tManager;
    auto* tFirst = new PixelLevel();
    tFirst->mDeleted = &tDeleted;
    EXPECT_FALSE(tManager.IsMapReady());
    EXPECT_EQ(tManager.GetMapName(), nullptr);
    EXPECT_FALSE(tManager.GetClipAt(0, 0)) << "no level: nothing blocks";
    tManager.ReceiveLevel(tFirst);
    tFirst->SetName("Harbour");
    EXPECT_STREQ(tManager.GetMapName(), "Harbour");
    tManager.ReceiveLevel(tFirst);
    EXPECT_EQ(tDeleted, 0) << "receiving the active level again keeps it";
    EXPECT_EQ(tManager.LiberateLevel(), tFirst);
    EXPECT_EQ(tManager.GetActiveLevel(), nullptr);
    // LiberateLevel gave the level back undeleted, so the same pointer can be received again.
    // Receiving null then deletes it, and tFirst must not be used after that.
    tManager.ReceiveLevel(tFirst);
    tManager.ReceiveLevel(nullptr);
    EXPECT_EQ(tDeleted, 1);
    EXPECT_STREQ(RootLevel().GetName(), "Unnamed Level");
}

TEST(MapManager, SpansAndBoxEdgesProbeTheRightPixels)
{
    MapManager tManager;
    auto* tLevel = new PixelLevel();
    tManager.ReceiveLevel(tLevel);

    tLevel->mBlocked = {{4, 10}};
    EXPECT_TRUE(tManager.CanMoveToH(4, 10, 10)) << "an empty span";
    EXPECT_TRUE(tManager.CanMoveToH(4, 0, 10)) << "the end is excluded";
    EXPECT_FALSE(tManager.CanMoveToH(4, 10, 11));
    // CanMoveToH fixes the column and walks rows, while CanMoveToV fixes the row and walks
    // columns. Here columns 0 to 3 of row 10 are probed, which stops just short of the blocked
    // pixel.
    EXPECT_TRUE(tManager.CanMoveToV(10, 0, 4));
    EXPECT_FALSE(tManager.CanMoveToV(10, 4, 5));
    EXPECT_TRUE(tManager.IsTouchingGround(10, 0, 5));

    // Box from (5.9, 2.7) to (8.2, 6.5): truncated to 5, 2, 8, 6.
    const ThreeDimensionReal tBox = Box(5.9f, 2.7f, 8.2f, 6.5f);
    struct Case { int x, y; bool lft, rgt, top, bot, ground; } const tCases[] = {
        {4, 2, true, false, false, false, false},  // column left - 1
        {5, 3, false, false, false, false, false}, // inside the box: no edge sees it
        {8, 5, false, true, false, false, false},  // column right
        {8, 6, false, false, false, false, false}, // right column, bottom row excluded
        {7, 1, false, false, true, false, false},  // row top - 1
        {5, 6, false, false, false, true, true},   // row bottom
        {8, 1, false, false, false, false, false}, // the right end of a row is excluded
    };
    for (const Case& tCase : tCases) {
        // Assigning replaces the whole set, so one pixel blocks per case. The left edge probes
        // column 4 and the right edge column 8, both over rows 2 to 5; the top probes row 1 and
        // the bottom row 6, both over columns 5 to 7.
        tLevel->mBlocked = {{tCase.x, tCase.y}};
        EXPECT_EQ(tManager.IsLftBlocked(tBox), tCase.lft) << tCase.x << "," << tCase.y;
        EXPECT_EQ(tManager.IsRgtBlocked(tBox), tCase.rgt) << tCase.x << "," << tCase.y;
        EXPECT_EQ(tManager.IsTopBlocked(tBox), tCase.top) << tCase.x << "," << tCase.y;
        EXPECT_EQ(tManager.IsBotBlocked(tBox), tCase.bot) << tCase.x << "," << tCase.y;
        EXPECT_EQ(tManager.IsTouchingGround(tBox), tCase.ground) << tCase.x << "," << tCase.y;
    }
}

TEST(MapManager, StepOfTheWalksIsKeptPositive)
{
    MapManager tManager;
    auto* tLevel = new PixelLevel();
    tLevel->mBlocked = {{0, 1}};
    tManager.ReceiveLevel(tLevel);
    {
        ktest::ValueGuard tStep(MapManager::xIncrementor, 2);
        // Only rows 0 and 2 of the span are probed, so the blocked row 1 goes unseen.
        EXPECT_TRUE(tManager.CanMoveToH(0, 0, 4)) << "a step of 2 skips the odd row";
    }
    ktest::ValueGuard tStep(MapManager::xIncrementor, 0);
    EXPECT_FALSE(tManager.CanMoveToH(0, 0, 4)) << "a step of 0 walks by 1 instead of hanging";
    EXPECT_EQ(TruncateToPixel(-5.9f), -5);
    EXPECT_EQ(TruncateToPixel(NAN), 0);
    // NaN and 1e20 do not fit an int, and casting them directly is undefined in C++, so they need
    // results of their own: 0 and a cap of one billion.
    EXPECT_EQ(TruncateToPixel(1.0e20f), 1000000000);
}

} // namespace
