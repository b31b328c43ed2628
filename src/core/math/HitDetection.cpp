// Hit detection: rectangle, polygon and angle maths on plain values.
#include "core/math/HitDetection.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/Point3D.h"
#include "core/math/PolygonalHitbox.h"
#include "core/math/ThreeDimensionReal.h"
#include "core/math/TwoDimensionReal.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float cxRadToDeg = 57.29578f;
constexpr float cxDegToRad = 0.017453f;
constexpr float cxHalfPi = 1.5707963f;
constexpr float cxQuarterPi = 0.7853981f;
constexpr float cxPi = 3.1415925f;
constexpr float cxTwoPi = 6.283185f;
constexpr float cxThreeHalvesPi = 4.712389f;
// Far beyond any vertex count a point list holds; guards the float-to-int read.
constexpr float cxMaxVertices = 1.0e7f;

// Whether a lies within [b0, b1], or the second extent lies inside the first.
bool ExtentsOverlap(float pA0, float pA1, float pB0, float pB1)
{
    if (pB0 <= pA0 && pA0 <= pB1) return true;
    if (pB0 <= pA1 && pA1 <= pB1) return true;
    // The tests above only look at the ends of the first extent. This one catches the first
    // enclosing the second: for 0..10 and 3..5, neither 0 nor 10 lies within 3..5.
    return pA0 <= pB0 && pB1 <= pA1;
}

// Compares with open ends, so extents that only touch do not count, and neither do two identical
// ones. Both extents must come in low to high.
bool ExtentsOverlapStrictly(float pA0, float pA1, float pB0, float pB1)
{
    if (pB0 < pA0 && pA0 < pB1) return true;
    if (pB0 < pA1 && pA1 < pB1) return true;
    if (pA0 > pB0 && pA1 < pB1) return true;
    return pA0 < pB0 && pA1 > pB1;
}

void PutInOrder(float& pLow, float& pHigh)
{
    if (pLow > pHigh) SwapF(pLow, pHigh);
}

int VertexCount(const float* pPoints)
{
    if (!pPoints) return 0;
    const float tCount = pPoints[0];
    // The first comparison is written negated so that NaN, which fails every comparison, also
    // gives 0. A fractional count is cut to its whole part by the cast.
    if (!(tCount >= 0.0f) || tCount > cxMaxVertices) return 0;
    return static_cast<int>(tCount);
}

// A polygon read from either representation.
struct PolygonView
{
    int mCount = 0;
    const float* mPoints = nullptr;        // point list: x at 1 + 2i, y at 2 + 2i
    // Both pointers are borrowed, so a view must not outlive the data it was made from.
    const PolygonalHitbox* mHitbox = nullptr;

    // A set mPoints decides the source. For a null point list both pointers are null, and only the
    // zero count keeps callers away from here, so check mCount before reading a vertex.
    float X(int pIndex) const { return mPoints ? mPoints[1 + pIndex * 2] : mHitbox->mXCoords[pIndex]; }
    float Y(int pIndex) const { return mPoints ? mPoints[2 + pIndex * 2] : mHitbox->mYCoords[pIndex]; }
};

PolygonView ViewOf(const float* pPoints)
{
    PolygonView tView;
    tView.mCount = VertexCount(pPoints);
    tView.mPoints = pPoints;
    return tView;
}

PolygonView ViewOf(const PolygonalHitbox& pHitbox)
{
    PolygonView tView;
    tView.mHitbox = &pHitbox;
    // The count stays 0 unless both coordinate arrays are present, which makes an incomplete
    // hitbox behave as an empty polygon.
    if (pHitbox.mVertexCount > 0 && pHitbox.mXCoords && pHitbox.mYCoords) tView.mCount = pHitbox.mVertexCount;
    return tView;
}

void Project(float& pMin, float& pMax, const PolygonView& pPolygon, float pAngle)
{
    if (pPolygon.mCount < 3) return;
    for (int i = 0; i < pPolygon.mCount; i++) {
        const float tX = pPolygon.X(i);
        const float tY = pPolygon.Y(i);
        const float tRadius = sqrtf(tX * tX + tY * tY);
        // Turns the vertex about the origin and keeps its new x. The vertex (3, 4) has radius 5;
        // turned by a quarter circle it projects to -4.
        const float tProjected = tRadius * cosf(atan2f(tY, tX) + pAngle);
        // The first vertex sets both ends, so whatever the caller had in pMin and pMax does not
        // widen the interval.
        if (i == 0) {
            pMin = tProjected;
            pMax = tProjected;
        } else {
            if (tProjected < pMin) pMin = tProjected;
            if (tProjected > pMax) pMax = tProjected;
        }
    }
}

// Whether the two polygons' projections meet on the axis at this angle. Any
// overlap of the intervals counts, a containing interval included.
bool OverlapOnAxis(const PolygonView& pA, const PolygonView& pB, float pAngle)
{
    // If Project skipped a polygon for having too few vertices, its interval would stay 0..0 and
    // could pass for an overlap. SeparatingAxisTest therefore turns such polygons away before
    // coming here.
    float tMinA = 0.0f, tMaxA = 0.0f, tMinB = 0.0f, tMaxB = 0.0f;
    Project(tMinA, tMaxA, pA, pAngle);
    Project(tMinB, tMaxB, pB, pAngle);
    // Touching intervals count as meeting: 0..2 and 2..5 overlap, so polygons that share only an
    // edge or a corner are reported as hits, up to float rounding.
    return tMinA <= tMaxB && tMinB <= tMaxA;
}

// Tests the axes normal to every edge of pEdges (and, with pDiagonals, the axes
// at an eighth turn from each edge). Project measures along the axis at minus
// its angle, so the axis angle goes in negated: otherwise slanted edges would be
// tested along mirrored axes and polygons apart across a slanted edge would
// still be reported as touching.
bool NoSeparatingAxis(const PolygonView& pEdges, const PolygonView& pA, const PolygonView& pB, bool pDiagonals)
{
    for (int i = 0; i < pEdges.mCount; i++) {
        // The remainder wraps the last vertex back to the first, so the closing edge is tested as
        // well.
        const int tNext = (i + 1) % pEdges.mCount;
        const float tEdgeAngle = atan2f(pEdges.Y(tNext) - pEdges.Y(i), pEdges.X(tNext) - pEdges.X(i));
        // A single axis with a gap proves the polygons apart, so the walk can stop there.
        if (!OverlapOnAxis(pA, pB, -(tEdgeAngle + cxHalfPi))) return false;
        // The additional axes can only turn a hit into a miss, and for convex polygons a gap on
        // any axis is already proof of separation.
        if (pDiagonals && !OverlapOnAxis(pA, pB, -(tEdgeAngle + cxQuarterPi))) return false;
    }
    return true;
}

bool SeparatingAxisTest(const PolygonView& pA, const PolygonView& pB, bool pDiagonals)
{
    // Fewer than three vertices have no projection: such a shape hits nothing.
    if (pA.mCount < 3 || pB.mCount < 3) return false;
    // The edges of both polygons have to be tried, because the only separating axis may be normal
    // to an edge of just one of them.
    return NoSeparatingAxis(pA, pA, pB, pDiagonals) && NoSeparatingAxis(pB, pA, pB, pDiagonals);
}

const float* VertexAt(BirchLinkedList* pList, int pSlot)
{
    return static_cast<const float*>(pList->GetElementBySlot(pSlot));
}

// Shoelace over the list in order, leaving out one slot (or none for -1).
float ShoelaceWithout(BirchLinkedList* pList, int pSkipSlot)
{
    if (!pList) return 0.0f;
    const int tSize = pList->GetListSize();
    int tFirst = -1;
    int tPrevious = -1;
    float tSumA = 0.0f;
    float tSumB = 0.0f;
    // Adds the two cross products of one edge. If either vertex is missing, that edge contributes
    // nothing to the sums.
    auto tPair = [&](int pFrom, int pTo) {
        const float* tFrom = VertexAt(pList, pFrom);
        const float* tTo = VertexAt(pList, pTo);
        if (!tFrom || !tTo) return;
        tSumA += tFrom[0] * tTo[1];
        tSumB += tFrom[1] * tTo[0];
    };
    for (int i = 0; i < tSize; i++) {
        // The previous slot is not updated here, so the neighbours of the skipped vertex are
        // joined directly. Leaving slot 2 out of the unit square (0,0) (1,0) (1,1) (0,1) gives a
        // triangle of area 0.5.
        if (i == pSkipSlot) continue;
        if (tFirst < 0) tFirst = i;
        if (tPrevious >= 0) tPair(tPrevious, i);
        tPrevious = i;
    }
    // Closes the outline from the last vertex used to the first one used. With a single vertex it
    // is paired with itself and the sums cancel to 0.
    if (tFirst >= 0) tPair(tPrevious, tFirst);
    // The absolute value makes the result independent of the winding direction. For the unit
    // square (0,0) (1,0) (1,1) (0,1) the sums are 2 and 0, giving an area of 1.
    return fabsf((tSumA - tSumB) / 2.0f);
}

} // namespace

// Points on an edge are inside. With reversed edges no point can satisfy both comparisons of an
// axis, so nothing is inside.
bool IsPointWithin(float pX, float pY, float pLft, float pTop, float pRgt, float pBot)
{
    return pLft <= pX && pX <= pRgt && pTop <= pY && pY <= pBot;
}

bool IsPointWithin2DReal(float pX, float pY, const TwoDimensionReal& pRect)
{
    return IsPointWithin(pX, pY, pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mBot);
}

// Points on an edge are outside, so a rectangle of zero width or height contains nothing.
bool IsPointWithinExclusive(float pX, float pY, float pLft, float pTop, float pRgt, float pBot)
{
    return pLft < pX && pX < pRgt && pTop < pY && pY < pBot;
}

bool IsCollision(float pLft1, float pTop1, float pRgt1, float pBot1, float pLft2, float pTop2, float pRgt2, float pBot2)
{
    // ExtentsOverlap expects low before high on both extents. The parameters are copies, so the
    // caller's values are not reordered.
    PutInOrder(pLft1, pRgt1);
    PutInOrder(pTop1, pBot1);
    PutInOrder(pLft2, pRgt2);
    PutInOrder(pTop2, pBot2);
    if (!ExtentsOverlap(pLft1, pRgt1, pLft2, pRgt2)) return false;
    return ExtentsOverlap(pTop1, pBot1, pTop2, pBot2);
}

bool IsCollision3DReal(const ThreeDimensionReal& pBox, int pLft, int pTop, int pRgt, int pBot)
{
    // The integer edges become floats, which hold whole numbers exactly only up to 2^24.
    return IsCollision(pBox.mLft, pBox.mTop, pBox.mRgt, pBox.mBot, static_cast<float>(pLft), static_cast<float>(pTop),
                       static_cast<float>(pRgt), static_cast<float>(pBot));
}

bool IsCollision3DReal(const ThreeDimensionReal& pBoxA, const ThreeDimensionReal& pBoxB)
{
    return IsCollision(pBoxA.mLft, pBoxA.mTop, pBoxA.mRgt, pBoxA.mBot, pBoxB.mLft, pBoxB.mTop, pBoxB.mRgt, pBoxB.mBot);
}

bool IsCollision2DReal(const TwoDimensionReal& pRectA, const TwoDimensionReal& pRectB)
{
    return IsCollision(pRectA.mLft, pRectA.mTop, pRectA.mRgt, pRectA.mBot, pRectB.mLft, pRectB.mTop, pRectB.mRgt, pRectB.mBot);
}

bool IsCollision2DReal(const TwoDimensionReal& pRect, int pLft, int pTop, int pRgt, int pBot)
{
    return IsCollision(pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mBot, static_cast<float>(pLft), static_cast<float>(pTop),
                       static_cast<float>(pRgt), static_cast<float>(pBot));
}

bool IsCollision2D3DReal(const ThreeDimensionReal& pBox, const TwoDimensionReal& pRect)
{
    return IsCollision(pBox.mLft, pBox.mTop, pBox.mRgt, pBox.mBot, pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mBot);
}

bool IsCollisionExclusive(float pLft1, float pTop1, float pRgt1, float pBot1, float pLft2, float pTop2, float pRgt2, float pBot2)
{
    PutInOrder(pLft1, pRgt1);
    PutInOrder(pTop1, pBot1);
    PutInOrder(pLft2, pRgt2);
    PutInOrder(pTop2, pBot2);
    const bool tInclusiveX = ExtentsOverlap(pLft1, pRgt1, pLft2, pRgt2);
    const bool tInclusiveY = ExtentsOverlap(pTop1, pBot1, pTop2, pBot2);
    const bool tStrictX = ExtentsOverlapStrictly(pLft1, pRgt1, pLft2, pRgt2);
    const bool tStrictY = ExtentsOverlapStrictly(pTop1, pBot1, pTop2, pBot2);
    // One axis may merely touch as long as the other overlaps strictly. The square 0..10 by 0..10
    // collides with 10..20 by 5..15, which shares part of an edge, but not with 10..20 by 10..20,
    // which shares only a corner.
    return (tStrictX && tInclusiveY) || (tInclusiveX && tStrictY);
}

bool IsCollisionStrict(int pLft1, int pTop1, int pRgt1, int pBot1, int pLft2, int pTop2, int pRgt2, int pBot2)
{
    // The comparisons of a rectangle's own edges are what reject a reversed one. Partial overlap
    // is not enough: on an axis, 2..4 lies in 0..10, but 5..15 does not.
    const bool tFirstInSecond = pLft2 <= pLft1 && pLft1 <= pRgt2 && pLft1 <= pRgt1 && pRgt1 <= pRgt2 &&
                                pTop2 <= pTop1 && pTop1 <= pBot2 && pTop1 <= pBot1 && pBot1 <= pBot2;
    const bool tSecondInFirst = pLft1 <= pLft2 && pLft2 <= pRgt1 && pLft2 <= pRgt2 && pRgt2 <= pRgt1 &&
                                pTop1 <= pTop2 && pTop2 <= pBot1 && pTop2 <= pBot2 && pBot2 <= pBot1;
    return tFirstInSecond || tSecondInFirst;
}

bool IsCollisionStrict(const ThreeDimensionReal& pBox, int pLft, int pTop, int pRgt, int pBot)
{
    // Fractions are cut off before comparing, so a box whose right edge is at 10.7 still fits
    // within an edge at 10.
    return IsCollisionStrict(TruncateToPixel(pBox.mLft), TruncateToPixel(pBox.mTop), TruncateToPixel(pBox.mRgt),
                             TruncateToPixel(pBox.mBot), pLft, pTop, pRgt, pBot);
}

bool IsCollisionStrict(const TwoDimensionReal& pRect, int pLft, int pTop, int pRgt, int pBot)
{
    return IsCollisionStrict(TruncateToPixel(pRect.mLft), TruncateToPixel(pRect.mTop), TruncateToPixel(pRect.mRgt),
                             TruncateToPixel(pRect.mBot), pLft, pTop, pRgt, pBot);
}

bool IsCollisionStrict(const ThreeDimensionReal& pBoxA, const ThreeDimensionReal& pBoxB)
{
    // Truncates the second box here and leaves the first to the overload it calls, so both are
    // compared in whole pixels.
    return IsCollisionStrict(pBoxA, TruncateToPixel(pBoxB.mLft), TruncateToPixel(pBoxB.mTop), TruncateToPixel(pBoxB.mRgt),
                             TruncateToPixel(pBoxB.mBot));
}

float PercentOverlap(int pLft1, int pTop1, int pRgt1, int pBot1, int pLft2, int pTop2, int pRgt2, int pBot2)
{
    if (!IsCollision(static_cast<float>(pLft1), static_cast<float>(pTop1), static_cast<float>(pRgt1), static_cast<float>(pBot1),
                     static_cast<float>(pLft2), static_cast<float>(pTop2), static_cast<float>(pRgt2), static_cast<float>(pBot2)))
        return 0.0f;

    // 64-bit so that wide rectangles cannot overflow the product.
    const long long tArea = (static_cast<long long>(pRgt1) - pLft1) * (static_cast<long long>(pBot1) - pTop1);
    // The area comes from the edges as they were given, before the swaps below, so a first
    // rectangle reversed on one axis gives 0. This also keeps a zero area out of the division.
    if (tArea <= 0) return 0.0f;

    // The true intersection, measured on ordered copies: it holds also when one
    // rectangle lies inside the other within an axis.
    if (pLft1 > pRgt1) Swap(pLft1, pRgt1);
    if (pTop1 > pBot1) Swap(pTop1, pBot1);
    if (pLft2 > pRgt2) Swap(pLft2, pRgt2);
    if (pTop2 > pBot2) Swap(pTop2, pBot2);
    // The collision test above has already ruled out a gap between the rectangles. For 0..10 by
    // 0..10 against 5..15 by 0..10 the intersection is 5 by 10, and 50 of 100 gives 0.5.
    const float tWidth = static_cast<float>(static_cast<long long>(std::min(pRgt1, pRgt2)) - std::max(pLft1, pLft2));
    const float tHeight = static_cast<float>(static_cast<long long>(std::min(pBot1, pBot2)) - std::max(pTop1, pTop2));
    const float tFraction = tWidth * tHeight / static_cast<float>(tArea);
    // Guards against float rounding lifting a full cover slightly above 1.
    return tFraction > 1.0f ? 1.0f : tFraction;
}

float PercentOverlap(const ThreeDimensionReal& pBox, int pLft, int pTop, int pRgt, int pBot)
{
    return PercentOverlap(TruncateToPixel(pBox.mLft), TruncateToPixel(pBox.mTop), TruncateToPixel(pBox.mRgt),
                          TruncateToPixel(pBox.mBot), pLft, pTop, pRgt, pBot);
}

void Swap(int& pA, int& pB)
{
    const int tHeld = pA;
    pA = pB;
    pB = tHeld;
}

void SwapF(float& pA, float& pB)
{
    const float tHeld = pA;
    pA = pB;
    pB = tHeld;
}

float AreaOfPoly(BirchLinkedList* pVertexList)
{
    // No slot is numbered -1, so every vertex takes part.
    return ShoelaceWithout(pVertexList, -1);
}

float AreaOfPolyWithout(BirchLinkedList* pVertexList, int pSkipSlot)
{
    // A slot outside the list matches nothing and yields the area of the whole polygon.
    return ShoelaceWithout(pVertexList, pSkipSlot);
}

float AreaOfTriangle(float pX1, float pY1, float pX2, float pY2, float pX3, float pY3)
{
    // The same sum as ShoelaceWithout, written out for three corners. (0,0) (4,0) (0,3) gives 12 /
    // 2 = 6; corners on one line give 0 up to rounding, and their order does not matter.
    return fabsf((pX1 * pY2 + pX2 * pY3 + pX3 * pY1 - (pY1 * pX2 + pY2 * pX3 + pY3 * pX1)) / 2.0f);
}

namespace {

// The right-hand test on either representation, so hitboxes need no point-list copy.
bool IsRightHandInside(float pX, float pY, const PolygonView& pPolygon)
{
    const int tCount = pPolygon.mCount;
    // An empty or degenerate outline encloses nothing.
    if (tCount < 3) return false;

    // The point has to pass for every edge, so this describes the inside of a convex outline
    // walked in the order the header gives. The opposite winding would put the interior on the
    // wrong side of the edges.
    for (int i = 0; i < tCount; i++) {
        const int tNext = (i + 1) % tCount;
        const float tEndX = pPolygon.X(tNext);
        const float tEndY = pPolygon.Y(tNext);
        float tEdge = atan2f(tEndY - pPolygon.Y(i), tEndX - pPolygon.X(i)) * cxRadToDeg;
        // Direction from the point to the end of the edge, compared below with the direction of
        // the edge itself.
        float tToEnd = atan2f(tEndY - pY, tEndX - pX) * cxRadToDeg;
        while (tEdge < -180.0f) tEdge += 360.0f;
        while (tToEnd < -180.0f) tToEnd += 360.0f;

        // The point is on the right when the direction to the edge's end lies in the half turn
        // leading up to the edge's direction. The second range repeats the test a full turn lower
        // because atan2f jumps at 180 degrees: for an edge at -90 and a direction of 170, only 170
        // - 360 = -190 falls within -270..-90.
        const bool tPassed = (tEdge - 180.0f <= tToEnd && tToEnd <= tEdge) ||
                             (tEdge - 180.0f <= tToEnd - 360.0f && tToEnd - 360.0f <= tEdge);
        if (!tPassed) return false;
    }
    return true;
}

} // namespace

bool IsPolyCollisionRightHand(float pX, float pY, const float* pPoints)
{
    return IsRightHandInside(pX, pY, ViewOf(pPoints));
}

bool IsPolyCollisionRightHand(float pX, float pY, const PolygonalHitbox& pHitbox)
{
    return IsRightHandInside(pX, pY, ViewOf(pHitbox));
}

bool IsCollisionPoly(const float* pPointsA, const float* pPointsB)
{
    // Uses only the axes normal to the edges; the hitbox form below also tests the eighth-turn
    // axes.
    return SeparatingAxisTest(ViewOf(pPointsA), ViewOf(pPointsB), false);
}

bool IsCollisionPolyStruct(const PolygonalHitbox& pHitboxA, const PolygonalHitbox& pHitboxB)
{
    return SeparatingAxisTest(ViewOf(pHitboxA), ViewOf(pHitboxB), true);
}

bool IsCollision3DRealPolyStruct(const ThreeDimensionReal& pBox, const PolygonalHitbox& pHitbox)
{
    // Corners run left-top, right-top, right-bottom, left-bottom, so consecutive entries form the
    // box's sides. The temporary hitbox points at these local arrays, which is enough because it
    // is used only within this call.
    float tXCoords[4] = {pBox.mLft, pBox.mRgt, pBox.mRgt, pBox.mLft};
    float tYCoords[4] = {pBox.mTop, pBox.mTop, pBox.mBot, pBox.mBot};
    PolygonalHitbox tBoxPolygon;
    tBoxPolygon.mVertexCount = 4;
    tBoxPolygon.mXCoords = tXCoords;
    tBoxPolygon.mYCoords = tYCoords;
    return IsCollisionPolyStruct(tBoxPolygon, pHitbox);
}

void ProjectOntoAxis(float& pMin, float& pMax, const float* pPoints, float pAngle)
{
    Project(pMin, pMax, ViewOf(pPoints), pAngle);
}

void ProjectOntoAxis(float& pMin, float& pMax, const PolygonalHitbox& pHitbox, float pAngle)
{
    Project(pMin, pMax, ViewOf(pHitbox), pAngle);
}

float GetAngleBetween(float pX1, float pY1, float pX2, float pY2)
{
    // The result lies within -pi to pi. With y growing downward, positive angles turn clockwise on
    // screen: from (0,0) to (0,5) is a quarter turn, pointing down.
    return atan2f(pY2 - pY1, pX2 - pX1);
}

float GetPlanarDistance(float pX1, float pY1, float pX2, float pY2)
{
    const float tDeltaX = pX2 - pX1;
    const float tDeltaY = pY2 - pY1;
    return sqrtf(tDeltaX * tDeltaX + tDeltaY * tDeltaY);
}

float Get3DDistance(float pX1, float pY1, float pZ1, float pX2, float pY2, float pZ2)
{
    const float tDeltaX = pX2 - pX1;
    const float tDeltaY = pY2 - pY1;
    const float tDeltaZ = pZ2 - pZ1;
    return sqrtf(tDeltaX * tDeltaX + tDeltaY * tDeltaY + tDeltaZ * tDeltaZ);
}

float Get3DDistance(const Point3D& pPoint, float pX, float pY, float pZ)
{
    return Get3DDistance(pPoint.mX, pPoint.mY, pPoint.mZ, pX, pY, pZ);
}

float Get3DDistance(const Point3D& pPointA, const Point3D& pPointB)
{
    return Get3DDistance(pPointA.mX, pPointA.mY, pPointA.mZ, pPointB.mX, pPointB.mY, pPointB.mZ);
}

namespace {

// Into [0, 2pi] by whole turns. Far-out angles are first cut down with fmodf,
// where repeated subtraction would no longer change the value and never end.
float BringIntoCircle(float pAngle)
{
    // fmodf keeps the sign of its input, so a negative angle is still negative here and the loop
    // below lifts it into range.
    if (fabsf(pAngle) > cxTwoPi * 4096.0f) pAngle = fmodf(pAngle, cxTwoPi);
    while (pAngle < 0.0f) pAngle += cxTwoPi;
    while (pAngle > cxTwoPi) pAngle -= cxTwoPi;
    return pAngle;
}

} // namespace

float HomeInOnAngleRad(float pCurrent, float pTarget, float pStep)
{
    // A step of zero or less, or of half a circle or more, jumps straight to the target, which is
    // returned as given and not brought into the circle.
    if (pStep <= 0.0f || pStep >= cxPi) return pTarget;
    // A non-finite angle cannot be turned toward or from.
    if (!std::isfinite(pCurrent) || !std::isfinite(pTarget)) return pTarget;

    const float tCurrent = BringIntoCircle(pCurrent);
    const float tTarget = BringIntoCircle(pTarget);
    // Close enough to arrive in this step. The returned target is the one brought into the circle,
    // so it can differ from pTarget by whole turns.
    if (fabsf(tCurrent - tTarget) <= pStep) return tTarget;

    if (tCurrent > tTarget) {
        // Current in the last quarter and target in the first means the way leads up across zero:
        // from 6.0 toward 0.2 with a step of 0.1 the result is 6.1.
        if (tCurrent > cxThreeHalvesPi && tTarget < cxHalfPi) return tCurrent + pStep;
        return tCurrent - pStep;
    }
    // The mirrored case, going down across zero: from 0.2 toward 6.0 with a step of 0.1 the result
    // is 0.1. Near zero the result can turn negative.
    if (tTarget > cxThreeHalvesPi && tCurrent < cxHalfPi) return tCurrent - pStep;
    return tCurrent + pStep;
}

float HomeInOnAngleDeg(float pCurrent, float pTarget, float pStep)
{
    // The step is converted too, so the limits inside are checked in radians. Even a reached
    // target has passed through both rounded factors, and 90 comes back slightly under 90, so
    // compare the result with a tolerance.
    return HomeInOnAngleRad(pCurrent * cxDegToRad, pTarget * cxDegToRad, pStep * cxDegToRad) * cxRadToDeg;
}
