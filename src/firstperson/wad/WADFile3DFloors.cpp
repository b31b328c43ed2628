// 3D floors: the control sectors standing in each floor polygon's sector, and the
// side walls of those blocks along the polygon's outline edges.
#include "firstperson/wad/WADFile.h"

#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/WADFileIndices.h"
#include "present/images/BirchBitmap.h"

#include "core/base/DebugManager.h"

#include <cstring>
#include <unordered_map>

namespace {

// The bits of a vertex position for exact lookups: the two zeros are one position,
// as the exact comparison has them; false for a position that is not a number,
// which equals nothing.
bool PositionBits(const UDMFVertex& pVertex, uint32_t* pOut)
{
    if (pVertex.mX != pVertex.mX || pVertex.mY != pVertex.mY) return false;
    const float tX = pVertex.mX == 0.0f ? 0.0f : pVertex.mX;
    const float tY = pVertex.mY == 0.0f ? 0.0f : pVertex.mY;
    memcpy(&pOut[0], &tX, 4);
    memcpy(&pOut[1], &tY, 4);
    return true;
}

uint64_t HashEnds(const std::array<uint32_t, 4>& pEnds)
{
    uint64_t tHash = 1469598103934665603ull;
    for (uint32_t tWord : pEnds) tHash = (tHash ^ tWord) * 1099511628211ull;
    return tHash;
}

} // namespace

bool WADFile::ChargeGeometry(const char* pCaller, const char* pWhat, uint64_t pBytes)
{
    const uint64_t tBudget = GetActivationBudget();
    if (!mGeometryRefused && mGeometryBytesMade + pBytes <= tBudget) {
        mGeometryBytesMade += pBytes;
        return true;
    }
    if (!mGeometryRefused) {
        ReportLimited("%s - Error, map %s makes more %s than the activation's budget of %llu bytes allows; the rest are left out.\n",
                      pCaller, GetActiveMapName(), pWhat, static_cast<unsigned long long>(tBudget));
    }
    mGeometryRefused = true;
    return false;
}

void WADFile::Build3DFloorInfo()
{
    // The control lines, in index order, with the control sector their front faces.
    std::vector<std::pair<int, int>> tControls;
    for (size_t i = 0; i < mLinedefs.size(); i++) {
        const UDMFLinedef& rLine = mLinedefs[i];
        if (!rLine.mIs3DFloor) continue;
        const int tControl = SectorOfSide(mSidedefs, mSectors.size(), rLine.mSideFront);
        if (tControl != -1) tControls.push_back({static_cast<int>(i), tControl});
    }
    // The control lines of each tag, in index order.
    std::unordered_map<int, std::vector<std::pair<int, int>>> tControlsByTag;
    for (const auto& rControl : tControls) tControlsByTag[mLinedefs[rControl.first].mFloor3DTag].push_back(rControl);
    auto tEachMatch = [&](int pSector, auto&& pApply) {
        if (!IsInTable(pSector, mSectors.size()) || mSectors[pSector].mID == 0) return;
        const auto tFound = tControlsByTag.find(mSectors[pSector].mID);
        if (tFound == tControlsByTag.end()) return;
        for (const auto& rControl : tFound->second) {
            mLineMatchTests++;
            // A 3D floor costs its two list entries; a refused one is left out whole.
            if (!ChargeGeometry("WADFile:Build3DFloorInfo", "3D floors", 2 * sizeof(int))) return;
            pApply(rControl.first, rControl.second);
        }
    };

    // Each linedef filed under its two end positions, the first of equal ones kept.
    mLinesByEnds.clear();
    for (size_t i = 0; i < mLinedefs.size(); i++) {
        const UDMFLinedef& rLine = mLinedefs[i];
        if (!IsInTable(rLine.mV1, mVertices.size()) || !IsInTable(rLine.mV2, mVertices.size())) continue;
        std::array<uint32_t, 4> tEnds = {};
        if (!PositionBits(mVertices[rLine.mV1], &tEnds[0]) || !PositionBits(mVertices[rLine.mV2], &tEnds[2])) continue;
        auto& rBucket = mLinesByEnds[HashEnds(tEnds)];
        bool tKnown = false;
        for (const auto& rFiled : rBucket) tKnown = tKnown || rFiled.first == tEnds;
        if (!tKnown) rBucket.push_back({tEnds, static_cast<int>(i)});
    }
    mLinesByEndsBuilt = true;

    // Walls go to the same array the loop reads no floors from, so indices stay valid.
    for (size_t i = 0; i < mFloors.size(); i++) {
        mFloors[i].mControlSectors.clear();
        mFloors[i].mControlLinedefs.clear();
        tEachMatch(mFloors[i].mSectorIndex, [&](int pLine, int pControl) {
            mFloors[i].mControlSectors.push_back(pControl);
            mFloors[i].mControlLinedefs.push_back(pLine);
            BuildWallsFor3DFloors(&mFloors[i], pLine, pControl);
        });
    }
    mLinesByEnds.clear();
    mLinesByEndsBuilt = false;
    if (!mSectorOutlines) return;
    for (BirchLinkedListEntry* rEntry = mSectorOutlines->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WAD_FloorPoly* rOutline = static_cast<WAD_FloorPoly*>(rEntry->rData);
        rOutline->mControlSectors.clear();
        rOutline->mControlLinedefs.clear();
        tEachMatch(rOutline->mSectorIndex, [&](int, int pControl) { rOutline->mControlSectors.push_back(pControl); });
    }
}

void WADFile::BuildWallsFor3DFloors(const WAD_FloorPoly* pPolygon, int pControlLine, int pControlSector)
{
    if (!pPolygon || !IsInTable(pControlLine, mLinedefs.size()) || !IsInTable(pControlSector, mSectors.size())) return;
    const int tFront = mLinedefs[pControlLine].mSideFront;
    if (!IsInTable(tFront, mSidedefs.size())) return;
    const UDMFSidedef& rF = mSidedefs[tFront];
    // The walls show the light of the sector the control side faces.
    if (!IsInTable(rF.mSector, mSectors.size())) return;
    const UDMFSector& rControl = mSectors[pControlSector];

    const size_t tCount = pPolygon->mVertices.size();
    for (size_t i = 0; i < tCount; i++) {
        const UDMFVertex& rA = pPolygon->mVertices[i];
        const UDMFVertex& rB = pPolygon->mVertices[(i + 1) % tCount];
        // An inner cut of a cut-up sector lies on no linedef and gets no wall.
        int tMatch = -1;
        if (mLinesByEndsBuilt) {
            std::array<uint32_t, 4> tForward = {};
            std::array<uint32_t, 4> tBackward = {};
            if (PositionBits(rA, &tForward[0]) && PositionBits(rB, &tForward[2])) {
                tBackward = {tForward[2], tForward[3], tForward[0], tForward[1]};
                for (const auto& rEnds : {tForward, tBackward}) {
                    const auto tBucket = mLinesByEnds.find(HashEnds(rEnds));
                    if (tBucket == mLinesByEnds.end()) continue;
                    for (const auto& rFiled : tBucket->second) {
                        mLineMatchTests++;
                        if (rFiled.first == rEnds && (tMatch == -1 || rFiled.second < tMatch)) tMatch = rFiled.second;
                    }
                }
            }
        } else {
            for (size_t k = 0; k < mLinedefs.size() && tMatch == -1; k++) {
                mLineMatchTests++;
                const UDMFLinedef& rLine = mLinedefs[k];
                if (!IsInTable(rLine.mV1, mVertices.size()) || !IsInTable(rLine.mV2, mVertices.size())) continue;
                const UDMFVertex& rV1 = mVertices[rLine.mV1];
                const UDMFVertex& rV2 = mVertices[rLine.mV2];
                if ((rV1.CompareTo(rA) && rV2.CompareTo(rB)) || (rV1.CompareTo(rB) && rV2.CompareTo(rA))) tMatch = static_cast<int>(k);
            }
        }
        if (tMatch == -1) continue;
        {
            const UDMFLinedef& rLine = mLinedefs[static_cast<size_t>(tMatch)];
            const UDMFVertex& rV1 = mVertices[rLine.mV1];
            const UDMFVertex& rV2 = mVertices[rLine.mV2];
            if (!ChargeGeometry("WADFile:BuildWallsFor3DFloors", "3D floor walls", sizeof(WAD_WallPoly))) return;
            WAD_WallPoly tWall;
            tWall.mIs3DFloorWall = true;
            tWall.mX1 = rV1.mX;
            tWall.mY1 = rV1.mY;
            tWall.mTop = static_cast<float>(rControl.mHeightCeiling);
            tWall.mX2 = rV2.mX;
            tWall.mY2 = rV2.mY;
            tWall.mBottom = static_cast<float>(rControl.mHeightFloor);
            tWall.mTexOffsetX = static_cast<float>(rF.mOffsetX);
            tWall.mTexOffsetY = static_cast<float>(rF.mOffsetY);
            tWall.rTexture = GetWallTexture(rF.mTextureMiddle);
            memcpy(tWall.mTextureName, rF.mTextureMiddle, 8);
            tWall.mTextureName[8] = '\0';
            if (tWall.rTexture) {
                tWall.mTexWidth = static_cast<float>(tWall.rTexture->GetTrueWidth());
                tWall.mTexHeight = static_cast<float>(tWall.rTexture->GetTrueHeight());
            }
            tWall.mSector = rF.mSector;
            mWalls.push_back(tWall);
        }
    }
}
