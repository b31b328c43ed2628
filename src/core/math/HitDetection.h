// Geometric questions asked by movement, cameras, cutscenes and menus: points in
// rectangles and polygons, rectangle overlap and containment, polygon areas, the
// separating-axis test, distances, and turning an angle toward a target.
// Rectangles are left, top, right, bottom; y grows downward. Angles are radians
// unless a name ends in Deg. Nothing here keeps state.
#pragma once

class BirchLinkedList;
struct Point3D;
struct PolygonalHitbox;
struct ThreeDimensionReal;
struct TwoDimensionReal;

// Points in rectangles. The rectangle is used as given (no swapping).
bool IsPointWithin(float pX, float pY, float pLft, float pTop, float pRgt, float pBot);
bool IsPointWithin2DReal(float pX, float pY, const TwoDimensionReal& pRect);
bool IsPointWithinExclusive(float pX, float pY, float pLft, float pTop, float pRgt, float pBot);

// Inclusive overlap: rectangles sharing only an edge or a corner overlap.
// Reversed edges are put in order on copies first.
bool IsCollision(float pLft1, float pTop1, float pRgt1, float pBot1, float pLft2, float pTop2, float pRgt2, float pBot2);
bool IsCollision3DReal(const ThreeDimensionReal& pBox, int pLft, int pTop, int pRgt, int pBot);
bool IsCollision3DReal(const ThreeDimensionReal& pBoxA, const ThreeDimensionReal& pBoxB);
bool IsCollision2DReal(const TwoDimensionReal& pRectA, const TwoDimensionReal& pRectB);
bool IsCollision2DReal(const TwoDimensionReal& pRect, int pLft, int pTop, int pRgt, int pBot);
bool IsCollision2D3DReal(const ThreeDimensionReal& pBox, const TwoDimensionReal& pRect);

// Overlap that needs one axis to overlap strictly: a shared corner, or two
// identical extents, do not collide.
bool IsCollisionExclusive(float pLft1, float pTop1, float pRgt1, float pBot1, float pLft2, float pTop2, float pRgt2, float pBot2);

// Containment, either way round, edges included. No swapping: a reversed
// rectangle lies inside nothing. Record forms truncate their edges.
bool IsCollisionStrict(int pLft1, int pTop1, int pRgt1, int pBot1, int pLft2, int pTop2, int pRgt2, int pBot2);
bool IsCollisionStrict(const ThreeDimensionReal& pBox, int pLft, int pTop, int pRgt, int pBot);
bool IsCollisionStrict(const TwoDimensionReal& pRect, int pLft, int pTop, int pRgt, int pBot);
bool IsCollisionStrict(const ThreeDimensionReal& pBoxA, const ThreeDimensionReal& pBoxB);

// The fraction of the first rectangle that the second covers, 0 to 1.
float PercentOverlap(int pLft1, int pTop1, int pRgt1, int pBot1, int pLft2, int pTop2, int pRgt2, int pBot2);
float PercentOverlap(const ThreeDimensionReal& pBox, int pLft, int pTop, int pRgt, int pBot);

void Swap(int& pA, int& pB);
void SwapF(float& pA, float& pB);

// Polygon areas. The list's values each point at two floats, x then y.
float AreaOfPoly(BirchLinkedList* pVertexList);
float AreaOfPolyWithout(BirchLinkedList* pVertexList, int pSkipSlot);
float AreaOfTriangle(float pX1, float pY1, float pX2, float pY2, float pX3, float pY3);

// Point lists are float arrays: the vertex count (as a float), then x, y pairs.
// Inside means on the right-hand side of every edge walked in order (with y
// downward, (0,0) (1,0) (1,1) (0,1) encloses its interior); edges count as inside.
bool IsPolyCollisionRightHand(float pX, float pY, const float* pPoints);
bool IsPolyCollisionRightHand(float pX, float pY, const PolygonalHitbox& pHitbox);

// Separating-axis tests of two convex polygons.
bool IsCollisionPoly(const float* pPointsA, const float* pPointsB);
bool IsCollisionPolyStruct(const PolygonalHitbox& pHitboxA, const PolygonalHitbox& pHitboxB);
bool IsCollision3DRealPolyStruct(const ThreeDimensionReal& pBox, const PolygonalHitbox& pHitbox);

// The projection interval of a polygon: each vertex's x after turning the polygon
// by the angle about the origin (r cos(atan2(y, x) + angle)), which measures it
// along the axis at minus that angle. Polygons of fewer than three vertices
// leave both values unchanged.
void ProjectOntoAxis(float& pMin, float& pMax, const float* pPoints, float pAngle);
void ProjectOntoAxis(float& pMin, float& pMax, const PolygonalHitbox& pHitbox, float pAngle);

// Distances and angles.
float GetAngleBetween(float pX1, float pY1, float pX2, float pY2);
float GetPlanarDistance(float pX1, float pY1, float pX2, float pY2);
float Get3DDistance(float pX1, float pY1, float pZ1, float pX2, float pY2, float pZ2);
float Get3DDistance(const Point3D& pPoint, float pX, float pY, float pZ);
float Get3DDistance(const Point3D& pPointA, const Point3D& pPointB);

// The next angle turning from current toward target by at most step, the short
// way round. The result is not brought back into 0..2pi.
float HomeInOnAngleRad(float pCurrent, float pTarget, float pStep);
float HomeInOnAngleDeg(float pCurrent, float pTarget, float pStep);
