// Surfaces of the first-person world: corners, normals, point tests, heights,
// compression and the lightmap grid.
#include "firstperson/world/WorldPolygon.h"

#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cmath>

// World length per lightmap texel, shared by all polygons. SetupLightmap reads these settings when
// it runs, so a later change does not affect grids already laid out.
float WorldPolygon::xLightmapRatioX = 1.0f;
float WorldPolygon::xLightmapRatioY = 1.0f;
int WorldPolygon::xLightmapSizeMinX = 2;
int WorldPolygon::xLightmapSizeMinY = 2;
// Upper limit on width times height. It is applied after the minimum sizes and so overrides them.
int WorldPolygon::xLightmapMaxArea = 256;
int WorldPolygon::xLightmapAmbient = 64;

namespace {

float Length(const Point3D& pPoint)
{
    return sqrtf(pPoint.mX * pPoint.mX + pPoint.mY * pPoint.mY + pPoint.mZ * pPoint.mZ);
}

float Distance(const Point3D& pA, const Point3D& pB)
{
    const float tX = pA.mX - pB.mX;
    const float tY = pA.mY - pB.mY;
    const float tZ = pA.mZ - pB.mZ;
    return sqrtf(tX * tX + tY * tY + tZ * tZ);
}

bool SamePoint(const Point3D& pA, const Point3D& pB)
{
    return pA.mX == pB.mX && pA.mY == pB.mY && pA.mZ == pB.mZ;
}

// Clears the small remainders that rotating by an angle close to a quarter turn leaves in the
// lightmap steps. The limits are exclusive: 0.0005 becomes 0, while 0.001 stays.
float ZeroIfTiny(float pValue)
{
    return (pValue > -0.001f && pValue < 0.001f) ? 0.0f : pValue;
}

} // namespace

WorldPolygon::~WorldPolygon()
{
    delete mLightmap;
}

// Brings a new or used polygon back to the empty state; the shared lightmap settings are left
// alone. The old lightmap is deleted first because the polygon owns it.
void WorldPolygon::Initialize()
{
    delete mLightmap;
    mLightmap = nullptr;
    mIsSky = false;
    mPointCount = 0;
    mPoints.clear();
    mTexCoords.clear();
    mLightmapCoords.clear();
    mNormal = Point3D();
    mCentre = Point3D();
    rTexture = nullptr;
    mBoundsMin = Point3D();
    mBoundsMax = Point3D();
    mLightmapStepX = Point3D();
    mLightmapStepY = Point3D();
    mLightmapWidth = 0;
    mLightmapHeight = 0;
    mLightmapPixels.clear();
    mTextureSlot = -1;
    // A single texel serves as the lightmap until FinalizeLightmap replaces it, so mLightmap is
    // not null in between.
    uint8_t tTexel[4] = {255, 255, 0, 0};
    mLightmap = new BirchBitmap(tTexel, 1, 1);
}

// Deleting through a void pointer would not run the destructor, hence the cast; the argument must
// really point to a WorldPolygon.
void WorldPolygon::DeleteThis(void* pPolygon)
{
    delete static_cast<WorldPolygon*>(pPolygon);
}

// Keeps the three corner arrays at the same length, which PopulateTriangleData relies on when it
// indexes them together. A count of 2 or less leaves the polygon empty, and SetPoint and
// SetTexCoord then ignore every index.
void WorldPolygon::Allocate(int pCount)
{
    mPoints.clear();
    mTexCoords.clear();
    mLightmapCoords.clear();
    mPointCount = 0;
    if (pCount <= 2) return;
    mPointCount = pCount;
    mPoints.resize(static_cast<size_t>(pCount));
    mTexCoords.resize(static_cast<size_t>(pCount));
    mLightmapCoords.resize(static_cast<size_t>(pCount));
}

void WorldPolygon::SetPoint(int pIndex, float pX, float pY, float pZ)
{
    if (pIndex < 0 || pIndex >= mPointCount) return;
    mPoints[pIndex].Set(pX, pY, pZ);
}

void WorldPolygon::SetTexCoord(int pIndex, float pU, float pV)
{
    if (pIndex < 0 || pIndex >= mPointCount) return;
    mTexCoords[pIndex].Set(pU, pV, 0.0f);
}

int WorldPolygon::GetTriangleCount() const
{
    return mPointCount < 3 ? 0 : mPointCount - 2;
}

// Writes the polygon as a fan around corner 0, which suits convex outlines: a quad becomes 0,1,2
// and 0,2,3. The block needs room from pCursor for three vertices of cxFloatsPerVertex floats per
// triangle. The returned cursor is where the next polygon can go on; a null block returns it
// unchanged.
int WorldPolygon::PopulateTriangleData(int pCursor, float* pBlock) const
{
    if (!pBlock) return pCursor;
    // Slot 3 is written as 3.1, so cutting off the fraction still gives 3 if the float comes back
    // slightly low.
    const float tSlot = static_cast<float>(mTextureSlot) + 0.1f;
    auto tPut = [&](int pCorner) {
        const Point3D& rPoint = mPoints[pCorner];
        const Point3D& rTex = mTexCoords[pCorner];
        const Point3D& rLight = mLightmapCoords[pCorner];
        const float tValues[cxFloatsPerVertex] = {rPoint.mX, rPoint.mY, rPoint.mZ, rTex.mX, rTex.mY, tSlot, rLight.mX, rLight.mY};
        for (float tValue : tValues) pBlock[pCursor++] = tValue;
    };
    for (int i = 1; i + 1 < mPointCount; i++) {
        tPut(0);
        tPut(i);
        tPut(i + 1);
    }
    return pCursor;
}

// Sums a term for each edge (Newell's method), so the normal does not hinge on three chosen
// corners, which might lie on one line. Corner order sets the direction: counter-clockwise seen
// from above gives +Z. The centre is the mean of the corners, not of the area, so extra corners on
// one edge pull it that way.
void WorldPolygon::ComputeNormal()
{
    mNormal = Point3D();
    mCentre = Point3D();
    const int tCount = mPointCount;
    if (tCount < 1) return;
    for (int i = 0; i < tCount; i++) {
        const Point3D& rI = mPoints[i];
        const Point3D& rJ = mPoints[(i + 1) % tCount];
        mNormal.mX += (rI.mY - rJ.mY) * (rI.mZ + rJ.mZ);
        mNormal.mY += (rI.mZ - rJ.mZ) * (rI.mX + rJ.mX);
        mNormal.mZ += (rI.mX - rJ.mX) * (rI.mY + rJ.mY);
        mCentre.mX += rI.mX;
        mCentre.mY += rI.mY;
        mCentre.mZ += rI.mZ;
    }
    mCentre.mX /= static_cast<float>(tCount);
    mCentre.mY /= static_cast<float>(tCount);
    mCentre.mZ /= static_cast<float>(tCount);
    // Scaled by the sum of the components, not the length: axis-aligned faces come
    // out as unit normals, and the lighting was tuned against exactly this.
    const float tScale = fabsf(mNormal.mX + mNormal.mY + mNormal.mZ);
    // The absolute value keeps the direction: (-2, 0, 0) becomes (-1, 0, 0). Slanted normals do
    // not get length 1: (3, 4, 0) is divided by 7 and ends up about 0.71 long. Code that needs a
    // unit axis must scale it itself, as RotateAroundAxis does.
    if (tScale != 0.0f) {
        mNormal.mX /= tScale;
        mNormal.mY /= tScale;
        mNormal.mZ /= tScale;
    }
}

// Compares the distance to the centre with that to a point one normal ahead, so ComputeNormal must
// come first. A point in the polygon's own plane is nearer the centre and counts as not facing.
// With a zero normal both distances are equal and the answer is true.
bool WorldPolygon::IsFacingPoint(const Point3D& pPoint) const
{
    Point3D tFront;
    tFront.Set(mCentre.mX + mNormal.mX, mCentre.mY + mNormal.mY, mCentre.mZ + mNormal.mZ);
    return !(Distance(pPoint, tFront) > Distance(pPoint, mCentre));
}

// Drops the axis in which the normal is largest and counts edge crossings in the other two, so the
// polygon is not seen edge-on. A normal of (1, 0, 0) tests Y and Z; ties fall to X and Y. The
// dropped coordinate is not checked, so the point should already lie in the plane.
bool WorldPolygon::IsPointInPolygon(float pX, float pY, float pZ) const
{
    if (mPointCount < 3) return false;
    const float tNX = fabsf(mNormal.mX);
    const float tNY = fabsf(mNormal.mY);
    const float tNZ = fabsf(mNormal.mZ);
    bool tInside = false;
    // j trails i by one corner and starts at the last, which brings in the closing edge.
    for (int i = 0, j = mPointCount - 1; i < mPointCount; j = i++) {
        const Point3D& rI = mPoints[i];
        const Point3D& rJ = mPoints[j];
        if (tNX > tNY && tNX > tNZ) {
            // The two comparisons differ only if the edge spans pZ, so an edge with equal Z at
            // both ends never reaches the division. Testing with < on both ends also counts a
            // corner shared by two edges once when the outline passes through it.
            if ((pZ < rI.mZ) != (pZ < rJ.mZ) && pY < rI.mY + (rJ.mY - rI.mY) * (pZ - rI.mZ) / (rJ.mZ - rI.mZ)) tInside = !tInside;
        } else if (tNY > tNX && tNY > tNZ) {
            if ((pZ < rI.mZ) != (pZ < rJ.mZ) && pX < rI.mX + (rJ.mX - rI.mX) * (pZ - rI.mZ) / (rJ.mZ - rI.mZ)) tInside = !tInside;
        } else {
            if ((pY < rI.mY) != (pY < rJ.mY) && pX < rI.mX + (rJ.mX - rI.mX) * (pY - rI.mY) / (rJ.mY - rI.mY)) tInside = !tInside;
        }
    }
    return tInside;
}

// The same crossing count seen from above, ignoring Z and the normal, so it works before
// ComputeNormal. In a square from 0 to 10, the point (5, 5) has one edge to its right and is
// inside; (-5, 5) has two and is outside.
bool WorldPolygon::IsPointInPlanarPolygon(float pX, float pY) const
{
    if (mPointCount < 3) return false;
    bool tInside = false;
    for (int i = 0, j = mPointCount - 1; i < mPointCount; j = i++) {
        const Point3D& rI = mPoints[i];
        const Point3D& rJ = mPoints[j];
        if ((pY < rI.mY) != (pY < rJ.mY) && pX < rI.mX + (rJ.mX - rI.mX) * (pY - rI.mY) / (rJ.mY - rI.mY)) tInside = !tInside;
    }
    return tInside;
}

float WorldPolygon::GetHeightAt(float pX, float pY) const
{
    if (mPointCount < 3) return 0.0f;
    // Polygons with more than three corners are taken as level, so any corner gives the height.
    if (mPointCount > 3) return mPoints[0].mZ;
    const Point3D& rP0 = mPoints[0];
    const Point3D& rP1 = mPoints[1];
    const Point3D& rP2 = mPoints[2];
    const float tAX = rP1.mX - rP0.mX;
    const float tAY = rP1.mY - rP0.mY;
    const float tAZ = rP1.mZ - rP0.mZ;
    const float tBX = rP2.mX - rP0.mX;
    const float tBY = rP2.mY - rP0.mY;
    const float tBZ = rP2.mZ - rP0.mZ;
    const float tNX = tAY * tBZ - tAZ * tBY;
    const float tNY = tAZ * tBX - tAX * tBZ;
    const float tNZ = tAX * tBY - tAY * tBX;
    // A triangle standing upright has no single height over X and Y, and dividing by its zero tNZ
    // must be avoided.
    if (tNZ == 0.0f) return 0.0f;
    // Solves the plane equation for Z. Corners (0,0,0), (10,0,10) and (0,10,0) give tNX -100, tNY
    // 0 and tNZ 100, so X = 5 yields 5. Points outside the triangle get the height of the extended
    // plane.
    return rP0.mZ - (tNX * (pX - rP0.mX) + tNY * (pY - rP0.mY)) / tNZ;
}

// Removes repeated corners, and corners in the middle of a straight run at one height; bends and
// changes of height stay. The normal and centre are not recomputed, so run this before
// ComputeNormal if the centre is to match the remaining corners.
void WorldPolygon::Compress()
{
    if (mPointCount < 5) return;
    bool tRemoved = true;
    while (tRemoved && mPointCount > 3) {
        tRemoved = false;
        const int tCount = mPointCount;
        for (int i = 0; i < tCount; i++) {
            const Point3D& rPrev = mPoints[i == 0 ? tCount - 1 : i - 1];
            const Point3D& rCur = mPoints[i];
            const Point3D& rNext = mPoints[(i + 1) % tCount];
            bool tDrop = SamePoint(rCur, rPrev) || SamePoint(rCur, rNext);
            // Repeated corners are ruled out first, as an edge of zero length has no heading to
            // compare. For (0,0), (5,0), (10,0) both headings are 0 and the middle corner goes.
            if (!tDrop && rPrev.mZ == rCur.mZ && rCur.mZ == rNext.mZ) {
                const float tIn = atan2f(rCur.mY - rPrev.mY, rCur.mX - rPrev.mX);
                const float tOut = atan2f(rNext.mY - rCur.mY, rNext.mX - rCur.mX);
                tDrop = fabsf(tIn - tOut) < 0.0001f;
            }
            if (!tDrop) continue;
            // Erasing makes rPrev, rCur, rNext and tCount stale, so the walk must stop after this
            // removal. The same index leaves the other arrays, so texture coordinates stay with
            // their corners.
            mPoints.erase(mPoints.begin() + i);
            if (static_cast<int>(mTexCoords.size()) > i) mTexCoords.erase(mTexCoords.begin() + i);
            if (static_cast<int>(mLightmapCoords.size()) > i) mLightmapCoords.erase(mLightmapCoords.begin() + i);
            mPointCount--;
            tRemoved = true;
            // Every removal starts the walk again at corner 0; a triangle is kept whole.
            break;
        }
    }
}

// Rodrigues' rotation: the axis is scaled to length 1 here, so its own length does not matter, and
// a zero axis leaves the point as it is. Turning (1, 0, 0) a quarter turn about +Z gives (0, 1,
// 0).
void RotateAroundAxis(Point3D& rPoint, Point3D pAxis, float pAngle)
{
    const float tLength = Length(pAxis);
    if (tLength == 0.0f) return;
    const float tKX = pAxis.mX / tLength;
    const float tKY = pAxis.mY / tLength;
    const float tKZ = pAxis.mZ / tLength;
    const float tCos = cosf(pAngle);
    const float tSin = sinf(pAngle);
    const float tDot = tKX * rPoint.mX + tKY * rPoint.mY + tKZ * rPoint.mZ;
    const float tCrossX = tKY * rPoint.mZ - tKZ * rPoint.mY;
    const float tCrossY = tKZ * rPoint.mX - tKX * rPoint.mZ;
    const float tCrossZ = tKX * rPoint.mY - tKY * rPoint.mX;
    const float tKeep = tDot * (1.0f - tCos);
    rPoint.Set(rPoint.mX * tCos + tCrossX * tSin + tKX * tKeep, rPoint.mY * tCos + tCrossY * tSin + tKY * tKeep,
               rPoint.mZ * tCos + tCrossZ * tSin + tKZ * tKeep);
}

// Lays a texel grid over the bounds and fills it with the ambient level. Corners and normal must
// be final, so it follows ComputeNormal; AddLightmap and then FinalizeLightmap come after it. With
// too few corners or a ratio near zero it returns early, and on a freshly initialized polygon
// those two then do nothing.
void WorldPolygon::SetupLightmap()
{
    if (mPointCount < 3 || xLightmapRatioX < 0.001f || xLightmapRatioY < 0.001f) return;
    // A last corner that repeats the first is dropped, and the resizes below cut the arrays to the
    // new count.
    if (mPointCount >= 4 && SamePoint(mPoints[mPointCount - 1], mPoints[0])) mPointCount--;
    mPoints.resize(static_cast<size_t>(mPointCount));
    mTexCoords.resize(static_cast<size_t>(mPointCount));
    mLightmapCoords.assign(static_cast<size_t>(mPointCount), Point3D());
    for (Point3D& rCoord : mLightmapCoords) rCoord.Set(0.0f, 0.0f, -100.0f);

    mBoundsMin = mPoints[0];
    mBoundsMax = mPoints[0];
    for (const Point3D& rPoint : mPoints) {
        mBoundsMin.Set(fminf(mBoundsMin.mX, rPoint.mX), fminf(mBoundsMin.mY, rPoint.mY), fminf(mBoundsMin.mZ, rPoint.mZ));
        mBoundsMax.Set(fmaxf(mBoundsMax.mX, rPoint.mX), fmaxf(mBoundsMax.mY, rPoint.mY), fmaxf(mBoundsMax.mZ, rPoint.mZ));
    }
    Point3D tMid;
    tMid.Set((mBoundsMin.mX + mBoundsMax.mX) / 2.0f, (mBoundsMin.mY + mBoundsMax.mY) / 2.0f, (mBoundsMin.mZ + mBoundsMax.mZ) / 2.0f);
    Point3D tHalf;
    // Half the diagonal of the bounds, turned about the normal, leads from the middle to a third
    // corner, tA. For a floor from (0,0) to (64,64) facing up, (-32,-32) turns to about (32,-32)
    // and tA lands near (64,0). The grid then runs from the minimum to tA and from tA to the
    // maximum.
    tHalf.Set(-(mBoundsMax.mX - mBoundsMin.mX) / 2.0f, -(mBoundsMax.mY - mBoundsMin.mY) / 2.0f, -(mBoundsMax.mZ - mBoundsMin.mZ) / 2.0f);
    // 1.57077, not pi / 2: the lightmap layout was fixed with it.
    RotateAroundAxis(tHalf, mNormal, 1.57077f);
    Point3D tA;
    tA.Set(tMid.mX + tHalf.mX, tMid.mY + tHalf.mY, tMid.mZ + tHalf.mZ);

    Point3D tAlongX;
    tAlongX.Set(tA.mX - mBoundsMin.mX, tA.mY - mBoundsMin.mY, tA.mZ - mBoundsMin.mZ);
    Point3D tAlongY;
    tAlongY.Set(mBoundsMax.mX - tA.mX, mBoundsMax.mY - tA.mY, mBoundsMax.mZ - tA.mZ);
    int tWidth = static_cast<int>(Length(tAlongX) / xLightmapRatioX);
    int tHeight = static_cast<int>(Length(tAlongY) / xLightmapRatioY);
    if (tWidth < 1) tWidth = 1;
    if (tHeight < 1) tHeight = 1;
    if (tWidth < xLightmapSizeMinX) tWidth = xLightmapSizeMinX;
    if (tHeight < xLightmapSizeMinY) tHeight = xLightmapSizeMinY;
    // Takes one texel off both sides per round: with a limit of 256, 40 by 10 goes through 39 by
    // 9, 38 by 8 and 37 by 7 (259) to 36 by 6 (216).
    while (tWidth * tHeight > xLightmapMaxArea) {
        const bool tCanShrink = tWidth > 1 || tHeight > 1;
        if (tWidth > 1) tWidth--;
        if (tHeight > 1) tHeight--;
        // At 1 by 1 nothing is left to take away, and a limit below 1 would keep the loop running
        // forever.
        if (!tCanShrink) break;
    }
    if (tWidth > 1024) tWidth = 1024;
    if (tHeight > 1024) tHeight = 1024;
    if (tWidth < 1) tWidth = 1;
    if (tHeight < 1) tHeight = 1;
    mLightmapWidth = tWidth;
    mLightmapHeight = tHeight;

    // Divided by the final size, so the steps still span the whole extent after clamping: 64 units
    // over 4 texels give steps of 16.
    mLightmapStepX.Set(ZeroIfTiny(tAlongX.mX / tWidth), ZeroIfTiny(tAlongX.mY / tWidth), ZeroIfTiny(tAlongX.mZ / tWidth));
    mLightmapStepY.Set(ZeroIfTiny(tAlongY.mX / tHeight), ZeroIfTiny(tAlongY.mY / tHeight), ZeroIfTiny(tAlongY.mZ / tHeight));

    const uint8_t tAmbient = static_cast<uint8_t>(xLightmapAmbient < 0 ? 0 : (xLightmapAmbient > 255 ? 255 : xLightmapAmbient));
    mLightmapPixels.assign(static_cast<size_t>(tWidth) * static_cast<size_t>(tHeight) * 4, tAmbient);
    // The fill above also wrote the ambient level into the fourth byte of each texel; this makes
    // the alpha opaque.
    for (size_t i = 3; i < mLightmapPixels.size(); i += 4) mLightmapPixels[i] = 255;
}

void WorldPolygon::AddLightmap(int pColumn, int pRow, float pAmount)
{
    // Also covers calls before SetupLightmap or after FinalizeLightmap, when the pixel array is
    // empty.
    if (mLightmapPixels.empty() || pColumn < 0 || pRow < 0 || pColumn >= mLightmapWidth || pRow >= mLightmapHeight) return;
    if (std::isnan(pAmount)) return;
    // Rows follow one another, four bytes per texel: column 1, row 2 in a grid 4 wide starts at
    // byte (1 + 8) * 4 = 36.
    uint8_t* rTexel = &mLightmapPixels[(static_cast<size_t>(pColumn) + static_cast<size_t>(pRow) * mLightmapWidth) * 4];
    // Compared as a float first: converting an amount past the integer range is undefined.
    const float tSum = static_cast<float>(rTexel[0]) + truncf(pAmount);
    int tValue = 255;
    if (tSum < 256.0f) tValue = tSum < 0.0f ? 0 : static_cast<int>(tSum);
    rTexel[0] = rTexel[1] = rTexel[2] = static_cast<uint8_t>(tValue);
    rTexel[3] = 255;
}

void WorldPolygon::FinalizeLightmap()
{
    if (mLightmapPixels.empty()) return;
    // These flags are static, not part of one bitmap, and this method does not restore them
    // afterwards.
    BirchBitmap::xStaticFlags[0] = GL_NEAREST;
    BirchBitmap::xStaticFlags[1] = GL_NEAREST;
    BirchBitmap::xStaticFlags[4] = GL_CLAMP_TO_EDGE;
    BirchBitmap::xStaticFlags[5] = GL_CLAMP_TO_EDGE;
    delete mLightmap;
    mLightmap = new BirchBitmap(mLightmapPixels.data(), mLightmapWidth, mLightmapHeight);
    // The bitmap must be built before the pixels go. An empty array also makes a second call do
    // nothing, until SetupLightmap fills a new grid; clearing alone would keep the memory
    // reserved.
    mLightmapPixels.clear();
    mLightmapPixels.shrink_to_fit();
}
