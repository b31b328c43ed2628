/*
 * Checks the geometry routines with small tables of worked cases: points and rectangles, covered
 * area, polygon areas and collisions, distances, and turning toward an angle. The same shapes are
 * fed through several overloads, as loose edges, as 2D and 3D records, as flat point lists and as
 * hitboxes, so that the forms are held to the same answer. Helpers at the top and between the
 * tests build those shapes. Polygons appear in three layouts: a linked list of point pairs, a
 * float array led by its vertex count, and a hitbox with separate x and y arrays.
 */
#include "core/math/HitDetection.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/Point3D.h"
#include "core/math/PolygonalHitbox.h"
#include "core/math/ThreeDimensionReal.h"
#include "core/math/TwoDimensionReal.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Rect { float l, t, r, b; };

ThreeDimensionReal Box(const Rect& pRect)
{
    // The centres stay zero, so results that come out right here depend on the edges and not on a
    // stored centre.
    ThreeDimensionReal tBox{};
    tBox.mLft = pRect.l; tBox.mTop = pRect.t; tBox.mRgt = pRect.r; tBox.mBot = pRect.b;
    return tBox;
}

TwoDimensionReal TwoD(const Rect& pRect)
{
    TwoDimensionReal tRect;
    tRect.Set(pRect.l, pRect.t, pRect.r, pRect.b);
    return tRect;
}

TEST(HitDetection, PointsInRectangles)
{
    // A point on the right edge separates the two forms: the plain test counts the edge and the
    // exclusive one does not.
    EXPECT_TRUE(IsPointWithin(10, 5, 0, 0, 10, 10));
    EXPECT_FALSE(IsPointWithinExclusive(10, 5, 0, 0, 10, 10));
    EXPECT_TRUE(IsPointWithinExclusive(9.9f, 0.1f, 0, 0, 10, 10));
    EXPECT_FALSE(IsPointWithin(5, 5, 10, 10, 0, 0)) << "no swapping";
    EXPECT_TRUE(IsPointWithin2DReal(0, 10, TwoD({0, 0, 10, 10})));
    EXPECT_FALSE(IsPointWithin2DReal(-0.5f, 10, TwoD({0, 0, 10, 10})));
}

struct OverlapCase
{
    Rect a, b;
    bool inclusive, exclusive;
    const char* what;
};

TEST(HitDetection, OverlapTable)
{
    // Exclusive does not mean that area is shared. A touch along an edge still counts when one
    // rectangle lies strictly inside the other's extent in the other direction: 2..8 is inside
    // 0..10, so meeting at x = 10 is a hit, while 0..10 against 0..10 is not.
    const OverlapCase tCases[] = {
        {{0, 0, 10, 10}, {10, 10, 20, 20}, true, false, "shared corner"},
        {{0, 0, 10, 10}, {10.5f, 0, 20, 10}, false, false, "gap"},
        {{10, 10, 0, 0}, {5, 5, 6, 6}, true, true, "reversed edges are swapped first"},
        {{0, 0, 10, 10}, {10, 2, 20, 8}, true, true, "part of an edge, strictly inside vertically"},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true, false, "whole shared edge, identical vertical extent"},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, true, false, "identical rectangles are never strict"},
        {{0, 0, 10, 10}, {2, 2, 8, 8}, true, true, "second inside the first"},
        {{2, 2, 8, 8}, {0, 0, 10, 10}, true, true, "first inside the second"},
        {{0, 0, 10, 10}, {-5, 4, 15, 6}, true, true, "a bar across"},
        {{0, 0, 10, 10}, {5, 11, 6, 12}, false, false, "below"},
        {{0, 0, 10, 10}, {5, 10, 6, 12}, true, true, "touching the bottom edge, strictly inside horizontally"},
    };
    for (const OverlapCase& c : tCases) {
        SCOPED_TRACE(c.what);
        // The bar across has no corner of either rectangle inside the other, so a check of corners
        // alone would miss it. The swapped calls below make sure the order of the arguments does
        // not matter.
        EXPECT_EQ(IsCollision(c.a.l, c.a.t, c.a.r, c.a.b, c.b.l, c.b.t, c.b.r, c.b.b), c.inclusive);
        EXPECT_EQ(IsCollision(c.b.l, c.b.t, c.b.r, c.b.b, c.a.l, c.a.t, c.a.r, c.a.b), c.inclusive) << "symmetric";
        EXPECT_EQ(IsCollisionExclusive(c.a.l, c.a.t, c.a.r, c.a.b, c.b.l, c.b.t, c.b.r, c.b.b), c.exclusive);
        EXPECT_EQ(IsCollisionExclusive(c.b.l, c.b.t, c.b.r, c.b.b, c.a.l, c.a.t, c.a.r, c.a.b), c.exclusive);
        // Every record overload reads the same four edges.
        EXPECT_EQ(IsCollision3DReal(Box(c.a), Box(c.b)), c.inclusive);
        EXPECT_EQ(IsCollision2DReal(TwoD(c.a), TwoD(c.b)), c.inclusive);
        EXPECT_EQ(IsCollision2D3DReal(Box(c.a), TwoD(c.b)), c.inclusive);
    }
    // These forms take the second rectangle as loose edges, and touching counts here too: 10 meets
    // 10, while 9.5 falls short.
    EXPECT_TRUE(IsCollision3DReal(Box({0, 0, 10, 10}), 10, 10, 20, 20));
    EXPECT_FALSE(IsCollision3DReal(Box({0, 0, 9.5f, 10}), 10, 0, 20, 10));
    EXPECT_TRUE(IsCollision2DReal(TwoD({0, 0, 10, 10}), 10, 0, 20, 10));
    EXPECT_FALSE(IsCollision2DReal(TwoD({0, 0, 10, 10}), 11, 0, 20, 10));
}

TEST(HitDetection, ContainmentTable)
{
    // True when either rectangle holds the other, whichever comes first. Shared edges are allowed,
    // so identical rectangles pass, but partial overlap fails because 5..15 runs out of 0..10.
    // Unlike IsCollision, this form does not put reversed edges in order.
    struct Case { int l1, t1, r1, b1, l2, t2, r2, b2; bool contained; } const tCases[] = {
        {2, 2, 4, 4, 0, 0, 10, 10, true},
        {0, 0, 10, 10, 2, 2, 4, 4, true},
        {0, 0, 10, 10, 5, 5, 15, 15, false},
        {0, 0, 10, 10, 0, 0, 10, 10, true},
        {0, 0, 10, 10, 0, 0, 10, 11, true},
        {4, 4, 2, 2, 0, 0, 10, 10, false}, // reversed: inside nothing
        {0, 0, 10, 10, 10, 0, 20, 10, false},
    };
    for (const Case& c : tCases)
        EXPECT_EQ(IsCollisionStrict(c.l1, c.t1, c.r1, c.b1, c.l2, c.t2, c.r2, c.b2), c.contained)
            << c.l1 << "," << c.t1 << "," << c.r1 << "," << c.b1 << " / " << c.l2 << "," << c.t2 << "," << c.r2 << "," << c.b2;

    // Record forms truncate toward zero: 2.9 reads as 2, -0.5 as 0.
    EXPECT_TRUE(IsCollisionStrict(Box({2.9f, 2.9f, 10.9f, 10.9f}), 2, 2, 10, 10));
    // Read as -0.5, the left edge would lie outside 0 and containment would fail; cut to 0 it just
    // shares the edge.
    EXPECT_TRUE(IsCollisionStrict(TwoD({-0.5f, -0.5f, 4, 4}), 0, 0, 10, 10));
    EXPECT_TRUE(IsCollisionStrict(Box({0, 0, 10, 10}), Box({1.5f, 1.5f, 2.5f, 2.5f})));
    EXPECT_FALSE(IsCollisionStrict(Box({0, 0, 10, 10}), Box({5, 5, 15, 15})));
}

TEST(HitDetection, CoveredFraction)
{
    // The result is the shared area divided by the area of the first rectangle, so swapping the
    // two can change it. In the first row 5..10 by 0..10 is shared, 50 of 100, giving 0.5; in the
    // second 5 by 5 is 25 of 100. In the wide row the first width is 4000000000, more than a
    // 32-bit int holds, so the sums need a wider type.
    struct Case { int l1, t1, r1, b1, l2, t2, r2, b2; float fraction; } const tCases[] = {
        {0, 0, 10, 10, 5, 0, 20, 10, 0.5f},
        {0, 0, 10, 10, -5, -5, 5, 5, 0.25f},
        {0, 0, 0, 10, -100, -100, 100, 100, 0.0f}, // no area
        {0, 0, 10, 10, 20, 20, 30, 30, 0.0f},
        {0, 0, 10, 10, 10, 0, 20, 10, 0.0f},       // a shared edge covers nothing
        {0, 0, 10, 10, -5, -5, 15, 15, 1.0f},      // fully covered
        {0, 0, 10, 10, 4, 0, 6, 10, 0.2f},         // a strip inside the first
        {0, 0, 10, 10, 4, 4, 6, 6, 0.04f},         // a square inside the first
        {0, 0, 10, 10, 20, 0, 5, 10, 0.5f},        // reversed second rectangle
        {10, 10, 0, 0, 5, 0, 20, 10, 0.5f},        // both edges of the first reversed
        {10, 0, 0, 10, 5, 0, 20, 10, 0.0f},        // one reversed pair: no area
        {-2000000000, 0, 2000000000, 10, 0, 0, 2000000000, 10, 0.5f}, // wide: no overflow
    };
    for (const Case& c : tCases)
        EXPECT_FLOAT_EQ(PercentOverlap(c.l1, c.t1, c.r1, c.b1, c.l2, c.t2, c.r2, c.b2), c.fraction)
            << c.l1 << "," << c.t1 << "," << c.r1 << "," << c.b1 << " / " << c.l2 << "," << c.t2 << "," << c.r2 << "," << c.b2;
    // Truncation turns 0.9..10.9 into 0..10, hence one half; the uncut edges would give 0.59.
    EXPECT_FLOAT_EQ(PercentOverlap(Box({0.9f, 0, 10.9f, 10}), 5, 0, 20, 10), 0.5f);
}

TEST(HitDetection, Swaps)
{
    int tA = 1, tB = 2;
    Swap(tA, tB);
    EXPECT_EQ(tA, 2);
    EXPECT_EQ(tB, 1);
    float tC = 1.5f, tD = -2.5f;
    SwapF(tC, tD);
    EXPECT_EQ(tC, -2.5f);
    EXPECT_EQ(tD, 1.5f);
}

// A vertex list whose values point at pairs held by the test.
class VertexList
{
public:
    explicit VertexList(std::vector<std::pair<float, float>> pPoints) : mPoints(std::move(pPoints))
    {
        // The entries point into mPoints, so that vector must not grow or be reassigned
        // afterwards. No deletion function is passed, since the points belong to the vector.
        for (auto& tPoint : mPoints) mList.AddElementAsTail("X", &tPoint.first, nullptr);
    }
    BirchLinkedList* List() { return &mList; }

private:
    // Declared before mList, so the points outlive the list that refers to them.
    std::vector<std::pair<float, float>> mPoints;
    BirchLinkedList mList{false};
};

TEST(HitDetection, PolygonAreas)
{
    // An entry is the address of a pair's first float, and y is found in the float right after it.
    // Padding inside the pair would break that.
    static_assert(sizeof(std::pair<float, float>) == 2 * sizeof(float), "pairs are two packed floats");
    VertexList tSquare({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    VertexList tReversed({{0, 4}, {4, 4}, {4, 0}, {0, 0}});
    // A signed sum over the edges changes sign with the winding, so equal results for both
    // directions show that the sign is dropped.
    EXPECT_EQ(AreaOfPoly(tSquare.List()), 16.0f);
    EXPECT_EQ(AreaOfPoly(tReversed.List()), 16.0f);
    // Without corner 2, which is 4,4, its neighbours are joined directly and a triangle of 4 * 4 /
    // 2 = 8 is left. Slots 0 and 3 repeat this where the outline wraps from the last entry to the
    // first.
    EXPECT_EQ(AreaOfPolyWithout(tSquare.List(), 2), 8.0f);
    EXPECT_EQ(AreaOfPolyWithout(tSquare.List(), 0), 8.0f);
    EXPECT_EQ(AreaOfPolyWithout(tSquare.List(), 3), 8.0f);
    EXPECT_EQ(AreaOfPolyWithout(tSquare.List(), 7), 16.0f) << "a slot past the end leaves nothing out";
    EXPECT_EQ(AreaOfPoly(nullptr), 0.0f);

    // The corner at 1,1 bends inward: a 2 by 2 square less a 1 by 1 notch leaves 3.
    VertexList tLShape({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(AreaOfPoly(tLShape.List()), 3.0f);

    EXPECT_EQ(AreaOfTriangle(0, 0, 4, 0, 0, 3), 6.0f);
    EXPECT_EQ(AreaOfTriangle(0, 0, 0, 3, 4, 0), 6.0f);
}

TEST(HitDetection, PointInPolygon)
{
    // The first float is the number of vertices, and x, y pairs follow. The order of the corners
    // matters: this one encloses its interior and counts points on an edge as inside, while the
    // same corners listed backward hold nothing.
    const float tSquare[] = {4, 0, 0, 1, 0, 1, 1, 0, 1};
    const float tReversed[] = {4, 0, 1, 1, 1, 1, 0, 0, 0};
    struct Case { float x, y; bool inside; } const tCases[] = {
        {0.5f, 0.5f, true}, {0.5f, 0.0f, true}, {1.0f, 0.5f, true}, {0.0f, 0.5f, true},
        {1.5f, 0.5f, false}, {0.5f, -0.5f, false}, {-0.1f, 0.5f, false}, {0.5f, 1.01f, false},
    };
    for (const Case& c : tCases)
        EXPECT_EQ(IsPolyCollisionRightHand(c.x, c.y, tSquare), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE(IsPolyCollisionRightHand(0.5f, 0.5f, tReversed)) << "the reversed winding leaves the interior outside";
    EXPECT_FALSE(IsPolyCollisionRightHand(0.25f, 0.75f, tReversed));

    float tXs[] = {0, 1, 1, 0};
    float tYs[] = {0, 0, 1, 1};
    PolygonalHitbox tHitbox;
    tHitbox.mVertexCount = 4;
    tHitbox.mXCoords = tXs;
    tHitbox.mYCoords = tYs;
    EXPECT_TRUE(IsPolyCollisionRightHand(0.5f, 0.5f, tHitbox));
    EXPECT_FALSE(IsPolyCollisionRightHand(1.5f, 0.5f, tHitbox));

    // No outline, or one too thin to enclose anything, holds no point.
    const float tEmpty[] = {0};
    const float tSegment[] = {2, 0, 0, 1, 0};
    EXPECT_FALSE(IsPolyCollisionRightHand(0.5f, 0.5f, static_cast<const float*>(nullptr)));
    EXPECT_FALSE(IsPolyCollisionRightHand(0.5f, 0.5f, tEmpty));
    // This point lies right on the segment, so it is the shortage of vertices, not the distance,
    // that rules it out.
    EXPECT_FALSE(IsPolyCollisionRightHand(0.5f, 0.0f, tSegment));
    PolygonalHitbox tNoArrays;
    // Claims four vertices although no coordinate arrays were set, so the count alone is not
    // enough to go on.
    tNoArrays.mVertexCount = 4;
    EXPECT_FALSE(IsPolyCollisionRightHand(0.5f, 0.5f, tNoArrays));
}

// Point lists of a few convex shapes.
std::vector<float> Square(float pL, float pT, float pSize)
{
    return {4, pL, pT, pL + pSize, pT, pL + pSize, pT + pSize, pL, pT + pSize};
}

PolygonalHitbox HitboxOf(std::vector<float>& pPoints, std::vector<float>& pXs, std::vector<float>& pYs)
{
    const int tCount = static_cast<int>(pPoints[0]);
    pXs.clear();
    pYs.clear();
    // Vertex i sits at 1 + 2i and 2 + 2i, past the count in front.
    for (int i = 0; i < tCount; i++) {
        pXs.push_back(pPoints[1 + i * 2]);
        pYs.push_back(pPoints[2 + i * 2]);
    }
    PolygonalHitbox tHitbox;
    tHitbox.mVertexCount = tCount;
    // The hitbox borrows the vectors' storage, so the caller has to keep both vectors alive and
    // unchanged for as long as it uses the result.
    tHitbox.mXCoords = pXs.data();
    tHitbox.mYCoords = pYs.data();
    return tHitbox;
}

TEST(HitDetection, SeparatingAxisTable)
{
    // The two triangle rows need a slanted axis. In the first, the bounding boxes overlap from 6
    // to 10, but x + y reaches at most 10 in one triangle and starts at 12 in the other. In the
    // second it starts at 8, so they meet.
    struct Case { std::vector<float> a, b; bool collide; const char* what; } tCases[] = {
        {Square(0, 0, 10), Square(5, 5, 10), true, "overlapping squares"},
        {Square(0, 0, 10), Square(20, 0, 10), false, "apart on x"},
        {Square(0, 0, 10), Square(0, 10.5f, 10), false, "apart on y"},
        {Square(0, 0, 10), Square(4, 4, 2), true, "second inside the first"},
        {Square(4, 4, 2), Square(0, 0, 10), true, "first inside the second"},
        {{3, 0, 0, 10, 0, 0, 10}, {3, 6, 6, 12, 6, 6, 12}, false, "triangles split by the diagonal only"},
        {{3, 0, 0, 10, 0, 0, 10}, {3, 4, 4, 12, 4, 4, 12}, true, "triangles across the diagonal"},
    };
    for (Case& c : tCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsCollisionPoly(c.a.data(), c.b.data()), c.collide);
        // Both hitboxes are in use during one call, so they need separate vectors; refilling a
        // shared pair would change the first shape.
        std::vector<float> tXA, tYA, tXB, tYB;
        EXPECT_EQ(IsCollisionPolyStruct(HitboxOf(c.a, tXA, tYA), HitboxOf(c.b, tXB, tYB)), c.collide);
    }

    // The diamond's edge nearest the box lies on x + y = 25. The box corner 14,14 sums to 28 and
    // crosses it, while 12.4,12.4 sums to 24.8 and stays short even though the bounding boxes
    // overlap.
    std::vector<float> tDiamond = {4, 15, 10, 20, 15, 15, 20, 10, 15};
    std::vector<float> tXs, tYs;
    const PolygonalHitbox tDiamondBox = HitboxOf(tDiamond, tXs, tYs);
    ThreeDimensionReal tBox = Box({0, 0, 10, 10});
    EXPECT_FALSE(IsCollision3DRealPolyStruct(tBox, tDiamondBox));
    tBox = Box({0, 0, 14, 14});
    EXPECT_TRUE(IsCollision3DRealPolyStruct(tBox, tDiamondBox));
    tBox = Box({0, 0, 12.4f, 12.4f});
    EXPECT_FALSE(IsCollision3DRealPolyStruct(tBox, tDiamondBox)) << "corner short of the diamond's edge";

    // The segment runs through the inside of the big square, so the false result comes from its
    // vertex count.
    std::vector<float> tSegment = {2, 0, 0, 100, 100};
    std::vector<float> tBig = Square(-50, -50, 200);
    EXPECT_FALSE(IsCollisionPoly(tSegment.data(), tBig.data())) << "fewer than three vertices hit nothing";
    EXPECT_FALSE(IsCollisionPoly(nullptr, tBig.data()));
}

TEST(HitDetection, ProjectionOntoAxis)
{
    const std::vector<float> tSquare = Square(1, 2, 2);
    // Starting this wide shows that the results are overwritten: merely widening the range would
    // leave -99 and 99 in place.
    float tMin = -99, tMax = 99;
    ProjectOntoAxis(tMin, tMax, tSquare.data(), 0.0f);
    EXPECT_FLOAT_EQ(tMin, 1.0f);
    EXPECT_FLOAT_EQ(tMax, 3.0f);
    // The angle is in radians. At minus a quarter turn the axis measures y with its sign kept, so
    // the square's 2..4 comes back.
    ProjectOntoAxis(tMin, tMax, tSquare.data(), -1.5707963f);
    EXPECT_NEAR(tMin, 2.0f, 1e-5f);
    EXPECT_NEAR(tMax, 4.0f, 1e-5f);

    const float tSegment[] = {2, 0, 0, 5, 5};
    tMin = -99;
    tMax = 99;
    // Two vertices are too few to project, and the outputs keep what the caller put in them.
    ProjectOntoAxis(tMin, tMax, tSegment, 0.0f);
    EXPECT_EQ(tMin, -99.0f);
    EXPECT_EQ(tMax, 99.0f);
}

TEST(HitDetection, DistancesAndAngles)
{
    // The angle points from the first point toward the second: along +y is a quarter turn, along
    // -x a half turn.
    EXPECT_FLOAT_EQ(GetAngleBetween(0, 0, 0, 1), 3.1415925f / 2.0f);
    EXPECT_FLOAT_EQ(GetAngleBetween(1, 1, 0, 1), 3.1415927f);
    EXPECT_EQ(GetPlanarDistance(1, 1, 4, 5), 5.0f);
    EXPECT_EQ(Get3DDistance(0, 0, 0, 2, 3, 6), 7.0f);
    Point3D tA, tB;
    tA.Set(1, 1, 1);
    tB.Set(3, 4, 7);
    EXPECT_EQ(Get3DDistance(tA, 3, 4, 7), 7.0f);
    EXPECT_EQ(Get3DDistance(tA, tB), 7.0f);
}

TEST(HitDetection, TurningTowardAnAngle)
{
    // The turn takes the shorter way round. From 0.1 to 6.2 that is down through zero, about 0.18
    // instead of 6.1, so the step is subtracted. The current angle -0.5 first becomes about 5.78,
    // and from there 1.0 is nearer going up, which gives about 6.03.
    struct Case { float current, target, step, expected; const char* what; } const tCases[] = {
        {0.1f, 6.2f, 0.05f, 0.1f - 0.05f, "crossing zero downward"},
        {6.2f, 0.1f, 0.05f, 6.2f + 0.05f, "crossing zero upward, not brought back"},
        {1.0f, 1.02f, 0.05f, 1.02f, "within a step: the target"},
        {1.0f, 2.0f, 0.25f, 1.25f, "plain increase"},
        {2.0f, 1.0f, 0.25f, 1.75f, "plain decrease"},
        {1.0f, 2.0f, 4.0f, 2.0f, "a step of pi or more: the target at once"},
        {1.0f, 2.0f, 0.0f, 2.0f, "no step: the target"},
        {-0.5f, 1.0f, 0.25f, (-0.5f + 6.283185f) + 0.25f, "current brought into the circle first"},
        {1.0f, 2.0f + 6.283185f, 0.25f, 1.25f, "target brought into the circle"},
    };
    for (const auto& c : tCases)
        EXPECT_EQ(HomeInOnAngleRad(c.current, c.target, c.step), c.expected) << c.what;

    // From 5 to 355 the short way is 10 degrees down, not 350 up, and the step of 3 in the second
    // line is therefore subtracted.
    EXPECT_NEAR(HomeInOnAngleDeg(10.0f, 90.0f, 12.0f), 22.0f, 1e-3f);
    EXPECT_NEAR(HomeInOnAngleDeg(5.0f, 355.0f, 3.0f), 2.0f, 1e-3f);
    // Angles no loop can bring into the circle still finish.
    EXPECT_EQ(HomeInOnAngleRad(INFINITY, 1.0f, 0.5f), 1.0f);
    // Taking one turn off 1.0e30 leaves a float unchanged, so subtracting turn by turn would not
    // end. The check asks just for a finite answer.
    const float tFar = HomeInOnAngleRad(1.0e30f, 1.0f, 0.5f);
    EXPECT_TRUE(std::isfinite(tFar));
}

} // namespace
