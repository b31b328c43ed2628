/*
 * Checks that a rectangle's stored centre follows its edges through the setters, that point tests
 * count the edges, and that the free helper functions work from the edges and ignore the stored
 * centre. ExpectRect compares edges and centre together, so a setter that updates one without the
 * other fails.
 */
#include "core/math/ThreeDimensionReal.h"
#include "core/math/TwoDimensionReal.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const TwoDimensionReal& pRect, float pL, float pT, float pR, float pB, float pCX, float pCY)
{
    EXPECT_EQ(pRect.mLft, pL);
    EXPECT_EQ(pRect.mTop, pT);
    EXPECT_EQ(pRect.mRgt, pR);
    EXPECT_EQ(pRect.mBot, pB);
    EXPECT_EQ(pRect.mXCenter, pCX);
    EXPECT_EQ(pRect.mYCenter, pCY);
}

TEST(TwoDimensionReal, SettersKeepTheCentreInStep)
{
    TwoDimensionReal tRect;
    // Takes a corner and a size: the right edge is 10 + 30 = 40 and the bottom 20 + 40 = 60.
    tRect.SetWH(10, 20, 30, 40);
    ExpectRect(tRect, 10, 20, 40, 60, 25, 40);
    EXPECT_EQ(tRect.GetWidth(), 30.0f);
    EXPECT_EQ(tRect.GetHeight(), 40.0f);

    tRect.SetPosition(0, 0);
    ExpectRect(tRect, 0, 0, 30, 40, 15, 20);

    // The size is kept, so half of 30 and half of 40 go to either side: 100 - 15 = 85 and 50 - 20
    // = 30.
    tRect.SetCenter(100, 50);
    ExpectRect(tRect, 85, 30, 115, 70, 100, 50);
    EXPECT_EQ(tRect.GetWidth(), 30.0f);

    tRect.OffsetX(-5);
    tRect.OffsetY(2.5f);
    ExpectRect(tRect, 80, 32.5f, 110, 72.5f, 95, 52.5f);

    // Corners are not put in order.
    tRect.Set(10, 10, 0, 0);
    ExpectRect(tRect, 10, 10, 0, 0, 5, 5);
    EXPECT_EQ(tRect.GetWidth(), -10.0f);
}

TEST(TwoDimensionReal, PointWithinCountsAllEdges)
{
    TwoDimensionReal tRect;
    tRect.Set(0, 0, 10, 10);
    struct Case { float x, y; bool inside; } const tCases[] = {
        {0, 0, true}, {10, 10, true}, {10, 5, true}, {5, 10, true}, {5, 5, true},
        {10.001f, 5, false}, {5, -0.001f, false}, {-1, -1, false},
    };
    for (const Case& tCase : tCases)
        EXPECT_EQ(tRect.IsPointWithin(tCase.x, tCase.y), tCase.inside) << tCase.x << ", " << tCase.y;

    // Set keeps the order given, and x would have to be at least 10 and at most 0 at once.
    tRect.Set(10, 10, 0, 0);
    EXPECT_FALSE(tRect.IsPointWithin(5, 5)) << "reversed edges contain nothing";
}

TEST(GeometryHelpers, CentresAndDistanceReadTheEdges)
{
    TwoDimensionReal tRect;
    tRect.Set(0, 0, 10, 20);
    tRect.mXCenter = -99.0f; // a stale centre is not read
    float tX = 0.0f, tY = 0.0f;
    GetCenterPoints2DReal(tRect, tX, tY);
    EXPECT_EQ(tX, 5.0f);
    EXPECT_EQ(tY, 10.0f);

    ThreeDimensionReal tBoxA{};
    tBoxA.mLft = 0; tBoxA.mTop = 0; tBoxA.mRgt = 2; tBoxA.mBot = 2;
    ThreeDimensionReal tBoxB{};
    tBoxB.mLft = 3; tBoxB.mTop = 4; tBoxB.mRgt = 5; tBoxB.mBot = 6;
    tBoxB.mXCenter = 1000.0f;
    GetCenterPoints3DReal(tBoxB, tX, tY);
    EXPECT_EQ(tX, 4.0f);
    EXPECT_EQ(tY, 5.0f);
    // The centres from the edges are 1,1 and 4,5, so the legs are 3 and 4. The stored centres, 0
    // and 1000 in x, would give a far larger distance.
    EXPECT_EQ(GetDistanceBetween3DReal(tBoxA, tBoxB), 5.0f);
    EXPECT_EQ(GetDistanceBetween3DReal(tBoxB, tBoxA), 5.0f);
}

} // namespace
