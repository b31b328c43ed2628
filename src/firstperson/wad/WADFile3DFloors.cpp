// 3D floors: the control sectors standing in each floor polygon's sector, and the
// side walls of those blocks along the polygon's outline edges.
#include "firstperson/wad/WADFile.h"

#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/WADFileIndices.h"
#include "present/images/BirchBitmap.h"

#include <cstring>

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
    auto tEachMatch = [&](int pSector, auto&& pApply) {
        if (!IsInTable(pSector, mSectors.size()) || mSectors[pSector].mID == 0) return;
        const int tID = mSectors[pSector].mID;
        for (const auto& rControl : tControls) {
            if (mLinedefs[rControl.first].mFloor3DTag == tID) pApply(rControl.first, rControl.second);
        }
    };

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
        for (const UDMFLinedef& rLine : mLinedefs) {
            if (!IsInTable(rLine.mV1, mVertices.size()) || !IsInTable(rLine.mV2, mVertices.size())) continue;
            const UDMFVertex& rV1 = mVertices[rLine.mV1];
            const UDMFVertex& rV2 = mVertices[rLine.mV2];
            if (!((rV1.CompareTo(rA) && rV2.CompareTo(rB)) || (rV1.CompareTo(rB) && rV2.CompareTo(rA)))) continue;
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
            break;
        }
    }
}
