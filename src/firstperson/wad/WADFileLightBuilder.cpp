// The light builder: the map's walls, floors, ceilings, 3D floors and environment
// crosses become world polygons, and with lightmaps on every texel is lit from the
// point lights with shadow rays. A developer step; its result is stored in the
// geometry cache so play never runs it.
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "firstperson/render/WallTexCoords.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/wad/WADFileIndices.h"
#include "firstperson/world/WorldLight.h"
#include "firstperson/world/WorldPolygon.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cmath>

namespace {

// Turns the map's walls and floor pieces into one list of world polygons and lights that list
// texel by texel. BuildLighting fixes the order: SubdividePolygons fills mWorldPolygons,
// ComputeNormals gives the polygons their normals and moves their points, and ComputeLights, run
// only with lightmaps on, needs both done. Slope lines are indexed by exact position for the
// subdivision and released at its end. During lighting the casters of the current light reach
// DoesLineCrossFace through the shared rActiveShadowCasters pointer, and while that is null no
// shadow is found.
constexpr float cxFlatScale = 64.0f;
// Flat surfaces are sampled this far along their normal, so that shadow rays start off the surface
// and not in its plane.
constexpr float cxFloorLift = 0.5f;
constexpr float cxCoplanarTolerance = 0.00001f;
constexpr int cxProgressInterval = 100;

bool InTable(int pIndex, size_t pSize)
{
    return pIndex >= 0 && static_cast<size_t>(pIndex) < pSize;
}

// The list owns the polygon and frees it through DeleteThis, so the returned pointer is good only
// while the list lives. Points and texture coordinates are still to be set by the caller.
WorldPolygon* NewPolygon(BirchLinkedList* pList, int pCorners, BirchBitmap* pTexture)
{
    WorldPolygon* nPolygon = new WorldPolygon();
    nPolygon->Initialize();
    nPolygon->Allocate(pCorners);
    nPolygon->rTexture = pTexture;
    pList->AddElementAsTail("X", nPolygon, WorldPolygon::DeleteThis);
    return nPolygon;
}

float Distance(const Point3D& pA, const Point3D& pB)
{
    const float tX = pA.mX - pB.mX, tY = pA.mY - pB.mY, tZ = pA.mZ - pB.mZ;
    return sqrtf(tX * tX + tY * tY + tZ * tZ);
}

} // namespace

float DotProduct(float pAX, float pAY, float pAZ, float pBX, float pBY, float pBZ)
{
    return pAX * pBX + pAY * pBY + pAZ * pBZ;
}

void WADFile::BuildLighting()
{
    DebugManager::ForcePrint("Subdividing polygons...\n");
    SubdividePolygons();
    DebugManager::ForcePrint("Computing normals...\n");
    ComputeNormals();
    if (xRenderLightmaps) {
        DebugManager::ForcePrint("Computing lights...\n");
        ComputeLights();
    }
    DebugManager::ForcePrint("Light building process complete.\n");
}

// Files each plane-aligned line with a back side under the positions of its ends, so a wall end
// finds its slopes without a scan of all lines. Lines are visited in index order, which keeps each
// vector ascending; the wall tops rely on that.
void WADFile::BuildSlopeLines()
{
    mSlopeLinesAt.clear();
    for (size_t i = 0; i < mLinedefs.size(); i++) {
        const UDMFLinedef& rLine = mLinedefs[i];
        if (rLine.mPlaneAlignFloor == 0 || !InTable(rLine.mSideBack, mSidedefs.size())) continue;
        for (int tVertex : {rLine.mV1, rLine.mV2}) {
            uint64_t tKey = 0;
            if (!InTable(tVertex, mVertices.size()) || !PositionKey(mVertices[tVertex].mX, mVertices[tVertex].mY, tKey)) continue;
            std::vector<int>& rLines = mSlopeLinesAt[tKey];
            // A line with both ends at one position is filed there once.
            if (rLines.empty() || rLines.back() != static_cast<int>(i)) rLines.push_back(static_cast<int>(i));
        }
    }
    // A flag and not a test for entries, since a map without slopes leaves the index built but
    // empty.
    mSlopeLinesBuilt = true;
}

void WADFile::ReleaseSlopeLines()
{
    mSlopeLinesAt.clear();
    mSlopeLinesBuilt = false;
}

// The pointer leads into the index and is stale after the next BuildSlopeLines or
// ReleaseSlopeLines. Null means that no indexed line ends exactly here or that a coordinate is not
// a number; there is no tolerance.
const std::vector<int>* WADFile::SlopeLinesAt(float pX, float pY) const
{
    uint64_t tKey = 0;
    if (!PositionKey(pX, pY, tKey)) return nullptr;
    const auto tFound = mSlopeLinesAt.find(tKey);
    return tFound == mSlopeLinesAt.end() ? nullptr : &tFound->second;
}

void WADFile::SubdividePolygons()
{
    delete mWorldPolygons;
    mWorldPolygons = new BirchLinkedList(true);
    mHeightLookups.clear();
    const size_t tSectorCount = mSectors.size();
    mSlopeLineTests = 0;
    BuildSlopeLines();

    // Walls, their tops lifted at ends that meet a plane-aligned slope; of the lines
    // there, the last in index order decides.
    auto tSlopedTop = [&](float pX, float pY, float& rTop) {
        const std::vector<int>* rLines = SlopeLinesAt(pX, pY);
        if (!rLines) return;
        for (int tLine : *rLines) {
            mSlopeLineTests++;
            const UDMFLinedef& rLine = mLinedefs[static_cast<size_t>(tLine)];
            if (rLine.mPlaneAlignFloor != 1 && rLine.mPlaneAlignFloor != 2) continue;
            const int tSide = rLine.mPlaneAlignFloor == 2 ? rLine.mSideFront : rLine.mSideBack;
            if (!InTable(tSide, mSidedefs.size()) || !InTable(mSidedefs[tSide].mSector, tSectorCount)) continue;
            rTop = static_cast<float>(mSectors[mSidedefs[tSide].mSector].mHeightFloor);
        }
    };
    for (const WAD_WallPoly& rWall : mWalls) {
        if (!rWall.rTexture || rWall.mIs3DFloorWall) continue;
        float tTop1 = rWall.mTop, tTop2 = rWall.mTop;
        const float tBottom1 = rWall.mBottom, tBottom2 = rWall.mBottom;
        tSlopedTop(rWall.mX1, rWall.mY1, tTop1);
        tSlopedTop(rWall.mX2, rWall.mY2, tTop2);
        const float tHeight1 = tTop1 - tBottom1, tHeight2 = tTop2 - tBottom2;
        // A wall without height at both ends has no area. With height at one end only, it is kept
        // as a triangle with two corners in one place.
        if (tHeight1 == 0.0f && tHeight2 == 0.0f) continue;
        WorldPolygon* rPolygon = NewPolygon(mWorldPolygons, 4, rWall.rTexture);
        rPolygon->SetPoint(0, rWall.mX1, rWall.mY1, tTop1);
        rPolygon->SetPoint(1, rWall.mX2, rWall.mY2, tTop2);
        rPolygon->SetPoint(2, rWall.mX2, rWall.mY2, tBottom2);
        rPolygon->SetPoint(3, rWall.mX1, rWall.mY1, tBottom1);
        float tCoords[4][2];
        ComputeWallTexCoords(rWall, tHeight1, tHeight2, tCoords);
        for (int i = 0; i < 4; i++) rPolygon->SetTexCoord(i, tCoords[i][0], tCoords[i][1]);
        rPolygon->Compress();
    }

    // Floors, ceilings and the 3D floors standing in each floor piece.
    for (const WAD_FloorPoly& rFloor : mFloors) {
        const int tCount = rFloor.GetVertexCount();
        float tPanFloorX = 0.0f, tPanFloorY = 0.0f, tPanCeilX = 0.0f, tPanCeilY = 0.0f;
        if (InTable(rFloor.mSectorIndex, tSectorCount)) {
            const UDMFSector& rSector = mSectors[rFloor.mSectorIndex];
            tPanFloorX = static_cast<float>(rSector.mXPanningFloor);
            tPanFloorY = static_cast<float>(rSector.mYPanningFloor);
            tPanCeilX = static_cast<float>(rSector.mXPanningCeiling);
            tPanCeilY = static_cast<float>(rSector.mYPanningCeiling);
        }
        // One flat surface over the piece's corners, forward for faces seen from above.
        auto tFlat = [&](BirchBitmap* pTexture, bool pForward, float pPanX, float pPanY, auto pHeightOf) {
            WorldPolygon* rPolygon = NewPolygon(mWorldPolygons, tCount, pTexture);
            for (int j = 0; j < tCount; j++) {
                // Reversing the corners turns the winding over, so the face looks the other way:
                // with four corners, slots 0 to 3 take corners 3, 2, 1, 0. pHeightOf gets the
                // piece's corner number, not the slot, so heights stay with their positions.
                const int tCorner = pForward ? j : tCount - 1 - j;
                const UDMFVertex& rVertex = rFloor.mVertices[tCorner];
                rPolygon->SetPoint(j, rVertex.mX, rVertex.mY, pHeightOf(tCorner));
                // Flats are laid on world coordinates, so neighbouring pieces with the same
                // panning line up. A corner at x 96 with a panning of 32 gives 128 / 64, or 2
                // repeats.
                rPolygon->SetTexCoord(j, (rVertex.mX + pPanX) / cxFlatScale, (rVertex.mY + pPanY) / cxFlatScale);
            }
            rPolygon->Compress();
        };
        if (rFloor.rFloorTexture)
            tFlat(rFloor.rFloorTexture, true, tPanFloorX, tPanFloorY, [&](int pCorner) { return GetCorrectZ(&rFloor, pCorner, true); });
        if (rFloor.rCeilingTexture)
            tFlat(rFloor.rCeilingTexture, false, tPanCeilX, tPanCeilY, [&](int pCorner) { return GetCorrectZ(&rFloor, pCorner, false); });

        for (size_t k = 0; k < rFloor.mControlSectors.size(); k++) {
            const int tControl = rFloor.mControlSectors[k];
            if (!InTable(tControl, tSectorCount)) continue;
            const UDMFSector& rControl = mSectors[tControl];
            BirchBitmap* rTop = GetFlatTexture(rControl.mTextureCeiling);
            BirchBitmap* rBottom = GetFlatTexture(rControl.mTextureFloor);
            if (!rTop || !rBottom) continue;
            const float tCeiling = static_cast<float>(rControl.mHeightCeiling);
            const float tFloorZ = static_cast<float>(rControl.mHeightFloor);
            // The slab's upper face is the control sector's ceiling, seen from above and so wound
            // forward; its lower face is the floor, wound backward. Panning comes from the sector
            // the piece lies in, not from the control sector.
            tFlat(rTop, true, tPanCeilX, tPanCeilY, [&](int) { return tCeiling; });
            tFlat(rBottom, false, tPanFloorX, tPanFloorY, [&](int) { return tFloorZ; });

            const int tLine = k < rFloor.mControlLinedefs.size() ? rFloor.mControlLinedefs[k] : -1;
            // Both flats are already in the list here, so a missing line, side or texture costs
            // the slab only its sides.
            if (!InTable(tLine, mLinedefs.size()) || !InTable(mLinedefs[tLine].mSideFront, mSidedefs.size())) continue;
            const UDMFSidedef& rSide = mSidedefs[mLinedefs[tLine].mSideFront];
            BirchBitmap* rSideTexture = GetWallTexture(rSide.mTextureMiddle);
            if (!rSideTexture) continue;
            const float tW = static_cast<float>(rSideTexture->GetWidth());
            const float tH = static_cast<float>(rSideTexture->GetHeight());
            if (tW <= 0.0f || tH <= 0.0f) continue;
            const float tOffsetX = static_cast<float>(rSide.mOffsetX), tOffsetY = static_cast<float>(rSide.mOffsetY);
            float tFloorV = 0.0f, tCeilingV = 0.0f;
            if (mLinedefs[tLine].mDontPegBottom) {
                tFloorV = 1.0f + tOffsetY / tH;
                tCeilingV = 1.0f + (tFloorZ - tCeiling) / tH + tOffsetY / tH;
            } else {
                tFloorV = -(tCeiling - tFloorZ) / tH + tOffsetY / tH;
                tCeilingV = tOffsetY / tH;
            }
            for (int e = 0; e < tCount; e++) {
                const UDMFVertex& rA = rFloor.mVertices[e];
                const UDMFVertex& rB = rFloor.mVertices[(e + 1) % tCount];
                const float tDX = rB.mX - rA.mX, tDY = rB.mY - rA.mY;
                const float tU0 = tOffsetX / tW;
                // U counts texture widths: an offset of 16 on a texture 64 wide starts at 0.25,
                // and an edge 128 long then ends at 2.25.
                const float tU1 = tU0 + sqrtf(tDX * tDX + tDY * tDY) / tW;
                WorldPolygon* rPolygon = NewPolygon(mWorldPolygons, 4, rSideTexture);
                rPolygon->SetPoint(0, rA.mX, rA.mY, tFloorZ);
                rPolygon->SetPoint(1, rB.mX, rB.mY, tFloorZ);
                rPolygon->SetPoint(2, rB.mX, rB.mY, tCeiling);
                rPolygon->SetPoint(3, rA.mX, rA.mY, tCeiling);
                rPolygon->SetTexCoord(0, tU1, tFloorV);
                rPolygon->SetTexCoord(1, tU0, tFloorV);
                rPolygon->SetTexCoord(2, tU0, tCeilingV);
                rPolygon->SetTexCoord(3, tU1, tCeilingV);
            }
        }
    }

    ReleaseSlopeLines();
    BuildEnvironmentGeometry();

    // OpenGL never uses 0 as the name of a display list, so it can stand for none. Deleting one
    // needs the GL context to be current.
    if (mDisplayList) glDeleteLists(mDisplayList, 1);
    mDisplayList = 0;
}

// Shifts a point by the x range it lies in: x 2900 becomes -2060, 6000 becomes 928 and 7000
// becomes -1656, while anything below 2830 stays. y grows by 320 in the two middle ranges and by
// 1632 in the last.
void WADFile::RelocatePoint(float& rX, float& rY)
{
    if (rX < 2830.0f) return;
    if (rX < 2940.0f) {
        rX = rX - 5808.0f + 736.0f + 112.0f;
        rY = rY + 176.0f + 144.0f;
    } else if (rX < 6700.0f) {
        rX = rX - 5808.0f + 736.0f;
        rY = rY + 176.0f + 144.0f;
    } else {
        rX = rX - 7856.0f - 800.0f;
        rY = rY + 2784.0f - 1152.0f;
    }
}

void WADFile::ComputeNormals()
{
    if (!mWorldPolygons) return;
    for (BirchLinkedListEntry* rEntry = mWorldPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        static_cast<WorldPolygon*>(rEntry->rData)->ComputeNormal();
    // The sample maps were laid out in pieces far apart; these move them together.
    for (BirchLinkedListEntry* rEntry = mWorldPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        // Each point moves by its own x, so a polygon keeps its shape and normal only if its
        // points all lie in one range. A second run could move points again: x 12000 becomes 3344,
        // which is in a range once more.
        for (Point3D& rPoint : static_cast<WorldPolygon*>(rEntry->rData)->mPoints) RelocatePoint(rPoint.mX, rPoint.mY);
    }
    for (WAD_WorldSprite& rSprite : mWorldSprites) RelocatePoint(rSprite.mX, rSprite.mY);
}

void WADFile::ComputeLights()
{
    if (mLights.empty() || !mWorldPolygons) return;
    // The loop below reads each light's casters, so they are gathered first, after ComputeNormals
    // has moved the points.
    for (const std::unique_ptr<WorldLight>& rLight : mLights) rLight->StoreShadowRefs(mWorldPolygons);

    DebugManager::Print("Building lights.\n");
    const float tStart = GetGameTime();
    const int tTotal = mWorldPolygons->GetListSize();
    int tIndex = 0;
    for (BirchLinkedListEntry* rEntry = mWorldPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tIndex++) {
        WorldPolygon* rPolygon = static_cast<WorldPolygon*>(rEntry->rData);
        if (tIndex % cxProgressInterval == 0) {
            DebugManager::Print("Building lights on polygon %3i/%3i. %.1f %% complete.\n", tIndex, tTotal,
                                static_cast<float>(tIndex) / static_cast<float>(tTotal) * 100.0f);
        }
        rPolygon->SetupLightmap();
        if (rPolygon->mPointCount < 3 || rPolygon->mLightmapWidth < 1 || rPolygon->mLightmapHeight < 1) {
            rPolygon->FinalizeLightmap();
            continue;
        }
        const bool tIsFlat = rPolygon->mNormal.mX == 0.0f && rPolygon->mNormal.mY == 0.0f;
        for (int c = 0; c < rPolygon->mLightmapWidth; c++) {
            for (int r = 0; r < rPolygon->mLightmapHeight; r++) {
                // Half a step puts the sample at the texel's centre: column 0 lies 0.5 steps from
                // the minimum of the bounds, column 3 lies 3.5.
                const float tStepC = static_cast<float>(c) + 0.5f, tStepR = static_cast<float>(r) + 0.5f;
                Point3D tTexel;
                tTexel.Set(rPolygon->mBoundsMin.mX + tStepC * rPolygon->mLightmapStepX.mX + tStepR * rPolygon->mLightmapStepY.mX,
                           rPolygon->mBoundsMin.mY + tStepC * rPolygon->mLightmapStepX.mY + tStepR * rPolygon->mLightmapStepY.mY,
                           rPolygon->mBoundsMin.mZ + tStepC * rPolygon->mLightmapStepX.mZ + tStepR * rPolygon->mLightmapStepY.mZ);
                for (int p = 0; p < rPolygon->mPointCount; p++) {
                    // Each corner takes the coordinates of the texel nearest to it and keeps the
                    // distance so far in mZ. The value -100 marks a corner without a texel; no
                    // distance is below it, so it needs its own test. Column 3 of 8 is stored as
                    // 0.375.
                    Point3D& rCoord = rPolygon->mLightmapCoords[p];
                    const float tDistance = Distance(rPolygon->mPoints[p], tTexel);
                    if (rCoord.mZ > tDistance || rCoord.mZ == -100.0f) {
                        rCoord.Set(static_cast<float>(c) / static_cast<float>(rPolygon->mLightmapWidth),
                                   static_cast<float>(r) / static_cast<float>(rPolygon->mLightmapHeight), tDistance);
                    }
                }
                // Done after the corners are matched, so the lift does not enter their distances.
                // The normal's sign sends it up from a floor and down from a ceiling.
                if (tIsFlat) tTexel.mZ += cxFloorLift * rPolygon->mNormal.mZ;

                for (const std::unique_ptr<WorldLight>& rLight : mLights) {
                    float tScale = 1.0f;
                    bool tBehind = false;
                    if (!rPolygon->IsFacingPoint(rLight->GetPosition())) {
                        // A texel facing away from the light is lit only when the backface scaler
                        // is positive, and then without a shadow ray.
                        if (!(WorldLight::cxBackfaceDistanceScaler > 0.0f)) continue;
                        tScale = WorldLight::cxBackfaceDistanceScaler;
                        tBehind = true;
                    }
                    const float tIntensity = rLight->GetIntensityAtPoint(tTexel, tScale);
                    if (tIntensity < WorldLight::cxMinIntensity) continue;
                    // AddLightmap saturates the amount before it becomes an integer, so a
                    // texel at the light itself (an infinite amount) gives 255.
                    if (tBehind) {
                        rPolygon->AddLightmap(c, r, tIntensity);
                        continue;
                    }
                    // DoesLineCrossFace takes its casters from here and not as a parameter, so
                    // this must be set for each light before the call.
                    rActiveShadowCasters = rLight->GetShadowCasterList();
                    const Point3D& rAt = rLight->GetPosition();
                    if (!DoesLineCrossFace(tTexel.mX, tTexel.mY, tTexel.mZ, rAt.mX, rAt.mY, rAt.mZ, rPolygon)) {
                        rPolygon->AddLightmap(c, r, tIntensity);
                    } else if (WorldLight::cxShadowDistanceScaler > 0.0f) {
                        // With a positive shadow scaler a shadowed texel still gets light, worked
                        // out again at the larger scale and without the minimum test.
                        rPolygon->AddLightmap(c, r, rLight->GetIntensityAtPoint(tTexel, tScale + WorldLight::cxShadowDistanceScaler));
                    }
                    rActiveShadowCasters = nullptr;
                }
            }
        }
        rPolygon->FinalizeLightmap();
    }
    DebugManager::Print("Lights complete, took %f seconds.\n", static_cast<double>(GetGameTime() - tStart));
}

// Tests the segment against the polygon's plane only: 1 for a crossing, 2 for a segment in the
// plane, 0 for neither. Whether the hit lies inside the outline is left to IsPointInPolygon. The
// normal must be ready. For a null polygon or fewer than three points the outputs stay untouched.
int WADFile::DoesSegmentIntersectPolygon(float pX1, float pY1, float pZ1, float pX2, float pY2, float pZ2,
                                         const WorldPolygon* pPolygon, float& sHitX, float& sHitY, float& sHitZ) const
{
    if (!pPolygon || pPolygon->mPointCount < 3) return 0;
    sHitX = sHitY = sHitZ = -1.0f;
    const Point3D& rN = pPolygon->mNormal;
    const Point3D& rP0 = pPolygon->mPoints[0];
    const float tDen = DotProduct(rN.mX, rN.mY, rN.mZ, pX2 - pX1, pY2 - pY1, pZ2 - pZ1);
    const float tNum = -DotProduct(rN.mX, rN.mY, rN.mZ, pX1 - rP0.mX, pY1 - rP0.mY, pZ1 - rP0.mZ);
    if (fabsf(tDen) < cxCoplanarTolerance) return tNum == 0.0f ? 2 : 0;
    // With the plane at z 0, its normal straight up and a segment from z 10 to z -30, tNum is -10
    // and tDen -40, so the hit lies at 0.25 of the way. Both ends of the segment count.
    const float tT = tNum / tDen;
    if (tT < 0.0f || tT > 1.0f) return 0;
    sHitX = pX1 + tT * (pX2 - pX1);
    sHitY = pY1 + tT * (pY2 - pY1);
    sHitZ = pZ1 + tT * (pZ2 - pZ1);
    return 1;
}

// A texel's own polygon comes in as pExclude, since the ray starts on or just off it and could
// count as blocked at once. Segments lying in a caster's plane do not block. The first blocker
// ends the walk.
bool WADFile::DoesLineCrossFace(float pX1, float pY1, float pZ1, float pX2, float pY2, float pZ2, const WorldPolygon* pExclude) const
{
    if (!rActiveShadowCasters) return false;
    for (BirchLinkedListEntry* rEntry = rActiveShadowCasters->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WorldPolygon* rPolygon = static_cast<const WorldPolygon*>(rEntry->rData);
        if (rPolygon == pExclude) continue;
        float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
        if (DoesSegmentIntersectPolygon(pX1, pY1, pZ1, pX2, pY2, pZ2, rPolygon, tX, tY, tZ) != 1) continue;
        if (rPolygon->IsPointInPolygon(tX, tY, tZ)) return true;
    }
    return false;
}
