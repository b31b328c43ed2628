// Segment intersection of the first-person map world, which the adventure field's ray
// collision engine shares: crossings, shared ends, ends lying on the other segment,
// collinear overlaps and collinear segments that do not overlap, and misses.
#include "firstperson/wad/WADFile.h"

#include <gtest/gtest.h>

namespace {

TEST(WADFileIntersection, CasesGiveTheirResultAndPoint)
{
    struct Case
    {
        float mA[4];
        float mB[4];
        int mResult;
        float mX, mY;
    };
    const Case tCases[] = {
        {{0, 0, 10, 0}, {5, -5, 5, 5}, 1, 5, 0},       // plain crossing
        {{0, 0, 10, 0}, {10, 0, 10, 10}, 1, 10, 0},    // B starts on A's end
        {{0, 0, 10, 0}, {5, 0, 5, 10}, 1, 5, 0},       // B starts on A's middle
        {{5, -5, 5, 5}, {0, 0, 10, 0}, 1, 5, 0},       // crossing, the other way round
        {{5, 0, 5, 10}, {0, 0, 10, 0}, 1, 5, 0},       // A starts on B
        {{0, 0, 10, 0}, {5, 0, 20, 0}, 2, 5, 0},       // collinear overlap: B's start
        {{0, 0, 10, 0}, {-5, 0, -20, 0}, 0, -1, -1},   // collinear behind A0, within A's length: no overlap
        {{0, 0, 10, 0}, {-3, 0, 4, 0}, 2, 4, 0},       // B0 behind A0, B1 on A: B1
        {{0, 0, 10, 0}, {4, 0, -3, 0}, 2, 4, 0},       // B0 on A: B0
        {{0, 0, 10, 0}, {-5, 0, 20, 0}, 2, 0, 0},      // B covers A: A0
        {{0, 0, 10, 0}, {20, 0, -5, 0}, 2, 0, 0},      // B covers A, the other way round
        {{10, 10, 0, 0}, {12, 12, 15, 15}, 0, -1, -1}, // diagonal, behind A0
        {{0, 0, 10, 0}, {0, 0, 20, 0}, 2, 0, 0},       // shared start: B1 decides the direction
        {{0, 0, 10, 10}, {20, 20, 5, 5}, 2, 5, 5},     // diagonal collinear, B1 within reach
        {{0, 0, 10, 0}, {20, 0, 30, 0}, 0, -1, -1},    // collinear, disjoint
        {{0, 0, 10, 0}, {0, 1, 10, 1}, 0, -1, -1},     // parallel
        {{0, 0, 1, 0}, {5, -5, 5, 5}, 0, -1, -1},      // lines cross, segments do not
        {{0, 0, 10, 10}, {0, 10, 10, 0}, 1, 5, 5},     // diagonals
    };
    for (const Case& rCase : tCases) {
        float tX = -1.0f;
        float tY = -1.0f;
        const int tResult = WADFile::GetLineIntersection(rCase.mA[0], rCase.mA[1], rCase.mA[2], rCase.mA[3], rCase.mB[0], rCase.mB[1],
                                                         rCase.mB[2], rCase.mB[3], &tX, &tY);
        SCOPED_TRACE(testing::Message() << "A (" << rCase.mA[0] << "," << rCase.mA[1] << ")-(" << rCase.mA[2] << "," << rCase.mA[3]
                                        << ") B (" << rCase.mB[0] << "," << rCase.mB[1] << ")-(" << rCase.mB[2] << "," << rCase.mB[3] << ")");
        EXPECT_EQ(tResult, rCase.mResult);
        EXPECT_FLOAT_EQ(tX, rCase.mX);
        EXPECT_FLOAT_EQ(tY, rCase.mY);
    }
}

TEST(WADFileIntersection, OutputsMayBeAbsent)
{
    float tX = 7.0f;
    EXPECT_EQ(WADFile::GetLineIntersection(0, 0, 10, 0, 5, -5, 5, 5, nullptr, nullptr), 1);
    EXPECT_EQ(WADFile::GetLineIntersection(0, 0, 10, 0, 5, -5, 5, 5, &tX, nullptr), 1);
    EXPECT_FLOAT_EQ(tX, 5.0f);
}

TEST(WADFileIntersection, ThePlainTestCallsEveryParallelPairTwo)
{
    struct Case
    {
        float mA[4];
        float mB[4];
        int mResult;
        float mX, mY;
    };
    const Case tCases[] = {
        {{0, 0, 10, 0}, {5, -5, 5, 5}, 1, 5, 0},      // plain crossing
        {{0, 0, 10, 10}, {0, 10, 10, 0}, 1, 5, 5},    // diagonals
        {{0, 0, 10, 0}, {5, 0, 20, 0}, 2, -1, -1},    // collinear overlap: nothing written
        {{0, 0, 10, 0}, {20, 0, 30, 0}, 2, -1, -1},   // collinear, disjoint
        {{0, 0, 10, 0}, {0, 1, 10, 1}, 2, -1, -1},    // parallel
        {{0, 0, 1, 0}, {5, -5, 5, 5}, 0, -1, -1},     // lines cross, segments do not
        {{0, 0, 10, 0}, {10, -5, 10, 5}, 1, 10, 0},   // through A's end: both ends count
        {{5, -5, 5, 5}, {0, 0, 10, 0}, 1, 5, 0},
    };
    for (const Case& rCase : tCases) {
        float tX = -1.0f;
        float tY = -1.0f;
        const int tResult = get_line_intersection(rCase.mA[0], rCase.mA[1], rCase.mA[2], rCase.mA[3], rCase.mB[0], rCase.mB[1],
                                                  rCase.mB[2], rCase.mB[3], &tX, &tY);
        SCOPED_TRACE(testing::Message() << "A (" << rCase.mA[0] << "," << rCase.mA[1] << ")-(" << rCase.mA[2] << "," << rCase.mA[3]
                                        << ") B (" << rCase.mB[0] << "," << rCase.mB[1] << ")-(" << rCase.mB[2] << "," << rCase.mB[3] << ")");
        EXPECT_EQ(tResult, rCase.mResult);
        EXPECT_FLOAT_EQ(tX, rCase.mX);
        EXPECT_FLOAT_EQ(tY, rCase.mY);
    }
    EXPECT_EQ(get_line_intersection(0, 0, 10, 0, 5, -5, 5, 5, nullptr, nullptr), 1);
}

} // namespace
