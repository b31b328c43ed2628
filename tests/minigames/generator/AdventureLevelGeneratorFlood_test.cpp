// The flood fill on tiny hand-made grids: ranges 0 at the starts and k + 1 at k
// steps, blocked tiles marked but not expanded, the three start forms and their
// refusals, and the disconnection test the stages rely on.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "GeneratorFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class GeneratorFloodTest : public ::testing::Test
{
protected:
    // A 10 x 10 grid, all wall, with the tiles of pFloor opened.
    void Open(const std::vector<std::pair<int, int>>& pFloor)
    {
        mGenerator.SizeMap(10, 10);
        for (const auto& rPoint : pFloor) mGenerator.GetTile(rPoint.first, rPoint.second)->mBlocked = 0;
    }
    int Range(int pX, int pY) { return mGenerator.GetTile(pX, pY)->mRange; }
    bool Reached(int pX, int pY) { return mGenerator.GetTile(pX, pY)->mPassMark == mGenerator.GetFloodPass(); }

    ktest::GeneratorScope mScope{ true };
    AdventureLevelGenerator mGenerator;
};

TEST_F(GeneratorFloodTest, RangesCountStepsPlusOneAndTheFirstRingIsTwo)
{
    // A corridor along row 5 from x = 2 to x = 6.
    Open({ { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 }, { 6, 5 } });
    mGenerator.MarkTilesByRange(2, 5, false);
    EXPECT_EQ(mGenerator.GetFloodPass(), 1);
    EXPECT_EQ(Range(2, 5), 0);
    EXPECT_EQ(Range(3, 5), 2);
    EXPECT_EQ(Range(4, 5), 3);
    EXPECT_EQ(Range(6, 5), 5);
    EXPECT_EQ(mGenerator.GetFloodRangeMax(), 5);
    // Walls beside the corridor are marked and ranged but never expanded.
    EXPECT_TRUE(Reached(3, 4));
    EXPECT_EQ(Range(3, 4), 3);
    EXPECT_FALSE(Reached(3, 3));
    EXPECT_TRUE(Reached(7, 5));
    EXPECT_FALSE(Reached(8, 5));
}

TEST_F(GeneratorFloodTest, LoneAndBlockedStartsGiveRangeMaximumOneAndZero)
{
    Open({ { 4, 4 } });
    mGenerator.MarkTilesByRange(4, 4, false);
    EXPECT_EQ(mGenerator.GetFloodRangeMax(), 1);
    EXPECT_EQ(Range(4, 3), 2);
    EXPECT_TRUE(Reached(4, 5));

    mGenerator.MarkTilesByRange(1, 1, false);
    EXPECT_EQ(mGenerator.GetFloodRangeMax(), 0);
    EXPECT_TRUE(Reached(1, 1));
    EXPECT_EQ(Range(1, 1), 0);
    EXPECT_FALSE(Reached(2, 1));
    // An untouched tile keeps the range of the older flood.
    EXPECT_EQ(Range(4, 3), 2);
}

TEST_F(GeneratorFloodTest, PitsArePassableOnlyWithTheFlag)
{
    Open({ { 2, 2 }, { 4, 2 } });
    ALGTile* rPit = mGenerator.GetTile(3, 2);
    rPit->mPit = 1;
    mGenerator.MarkTilesByRange(2, 2, false);
    EXPECT_FALSE(Reached(4, 2));
    mGenerator.MarkTilesByRange(2, 2, true);
    EXPECT_TRUE(Reached(4, 2));
    EXPECT_EQ(Range(4, 2), 3);
    // A floor tile with a pit flag is floor, walked without the flag too.
    rPit->mBlocked = 0;
    mGenerator.MarkTilesByRange(2, 2, false);
    EXPECT_EQ(Range(4, 2), 3);
}

TEST_F(GeneratorFloodTest, StartFormsAndTheirRefusals)
{
    Open({ { 2, 2 }, { 3, 2 }, { 4, 2 }, { 5, 2 }, { 6, 2 } });
    struct Case
    {
        const char* mName;
        int mXA, mYA, mXB, mYB;
        int mPassDelta;
        bool mReachesMiddle;
    };
    const Case cxCases[] = {
        { "both ends inside", 2, 2, 6, 2, 1, true },
        { "one end left of the floor", -1, 2, 6, 2, 1, false },
        { "one end below the floor", 2, 2, 6, 10, 1, false },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        const int tPass = mGenerator.GetFloodPass();
        mGenerator.MarkTilesByRange(rCase.mXA, rCase.mYA, rCase.mXB, rCase.mYB, false);
        EXPECT_EQ(mGenerator.GetFloodPass(), tPass + rCase.mPassDelta);
        EXPECT_EQ(Reached(4, 2), rCase.mReachesMiddle);
        if (rCase.mReachesMiddle) {
            EXPECT_EQ(Range(4, 2), 3);
            EXPECT_EQ(mGenerator.GetFloodRangeMax(), 3);
        } else {
            EXPECT_EQ(mGenerator.GetFloodRangeMax(), 0);
        }
    }

    // A start outside the floor still opens a pass and clears the maximum.
    mGenerator.MarkTilesByRange(2, 2, false);
    const int tPass = mGenerator.GetFloodPass();
    mGenerator.MarkTilesByRange(40, -3, false);
    EXPECT_EQ(mGenerator.GetFloodPass(), tPass + 1);
    EXPECT_EQ(mGenerator.GetFloodRangeMax(), 0);
    EXPECT_FALSE(Reached(2, 2));

    // The list form does nothing at all for no list or an empty one, and skips
    // the points outside the floor.
    const std::vector<int> tEmpty;
    mGenerator.MarkTilesByRange(nullptr, nullptr, false);
    mGenerator.MarkTilesByRange(&tEmpty, &tEmpty, false);
    EXPECT_EQ(mGenerator.GetFloodPass(), tPass + 1);
    const std::vector<int> tXs = { -4, 2, 6, 99 };
    const std::vector<int> tYs = { 2, 2, 2, 2 };
    mGenerator.MarkTilesByRange(&tXs, &tYs, false);
    EXPECT_EQ(mGenerator.GetFloodPass(), tPass + 2);
    EXPECT_EQ(Range(2, 2), 0);
    EXPECT_EQ(Range(6, 2), 0);
    EXPECT_EQ(Range(4, 2), 3);
}

TEST_F(GeneratorFloodTest, EveryRoomCountsAsDisconnectedAfterAStartOutsideTheFloor)
{
    ktest::RunStages(mGenerator, 3);
    ASSERT_EQ(mGenerator.GetStage(), 3);
    mGenerator.MarkTilesByRange(8, 8, false);
    EXPECT_FALSE(mGenerator.AreAnyTilesDisconnected());
    mGenerator.MarkTilesByRange(-1, -1, false);
    EXPECT_TRUE(mGenerator.AreAnyTilesDisconnected());
}

} // namespace
