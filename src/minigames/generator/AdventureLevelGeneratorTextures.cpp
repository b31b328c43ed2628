// Stage 7 and the texture layout: where each piece group lies in the texture map,
// the wall table, and the rules that dress every interior tile with pieces.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "present/images/BirchBitmap.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr float cxChannelFloorVariant = 106.75f;
constexpr float cxOffset = 0.55f;
// No texture map is larger than this many pixels a side, so no layout position
// outside these bounds names a real piece; refusing them keeps every texture
// unit, and every tile id made from one later, small.
constexpr float cxLargestPixel = static_cast<float>(BirchBitmap::cxLargestTextureSide);
constexpr float cxLargestCell = cxLargestPixel / 16.0f;
// As many variants as 16-pixel cells fit in the largest texture map side by side.
constexpr int cxMostFloors = 1024 * 1024;

struct Cell
{
    int mColumn;
    int mRow;
};

const Cell cxOverlayCells[ALGTextureData::cxOverlaysTotal] = {
    { 1, 0 }, { 0, 2 }, { 0, 0 }, { 0, 1 }, { 2, 0 }, { 2, 1 }, { 0, 3 },
    { 0, 4 }, { 2, 3 }, { 2, 4 }, { 1, 3 }, { 1, 4 }, { 0, 5 }, { 2, 5 },
};
const Cell cxBlackoutCells[ALGTextureData::cxBlackoutsTotal] = {
    { 0, 2 }, { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 }, { 3, 0 }, { 4, 0 },
};
const Cell cxCliffCells[ALGTextureData::cxCliffsTotal] = {
    { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 }, { 1, 1 }, { 3, 0 },
    { 4, 0 }, { 5, 0 }, { 6, 0 }, { 3, 1 }, { 5, 1 }, { 6, 1 }, { 3, 2 }, { 4, 2 }, { 5, 2 }, { 4, 1 },
};

bool IsUsable(float pValue, float pLimit)
{
    return std::isfinite(pValue) && pValue >= -pLimit && pValue <= pLimit;
}

bool AreUsable(const char* pSetter, float pLimit, std::initializer_list<float> pValues)
{
    for (const float tValue : pValues) {
        if (IsUsable(tValue, pLimit)) continue;
        DebugManager::Print("AdventureLevelGenerator::%s: Position out of range, ignored.\n", pSetter);
        return false;
    }
    return true;
}

// The cliff piece at a cell of the cliff block.
const TwoDimensionReal& CliffAt(const ALGTextureData& pData, int pColumn, int pRow)
{
    for (int i = 0; i < ALGTextureData::cxCliffsTotal; i++) {
        if (cxCliffCells[i].mColumn == pColumn && cxCliffCells[i].mRow == pRow) return pData.mCliffs[i];
    }
    return pData.mCliffs[0];
}

} // namespace

void AdventureLevelGenerator::UseTextureMap(BirchBitmap* pBitmap)
{
    rTextureMap = nullptr;
    mTextureWidth = 0;
    mTextureHeight = 0;
    if (!pBitmap) return;
    // A map without sizes has no cells; keeping it would divide by zero below.
    if (pBitmap->GetWidth() < 1 || pBitmap->GetHeight() < 1) {
        DebugManager::Print("AdventureLevelGenerator: Texture map has no size, ignored.\n");
        return;
    }
    rTextureMap = pBitmap;
    mTextureWidth = pBitmap->GetWidth();
    mTextureHeight = pBitmap->GetHeight();
    mTextureData.mCellW = 16.0f / static_cast<float>(mTextureWidth);
    mTextureData.mCellH = 16.0f / static_cast<float>(mTextureHeight);
}

void AdventureLevelGenerator::SetTextureMap(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    UseTextureMap(pPath && rLibrary ? rLibrary->GetBitmap(pPath) : nullptr);
}

void AdventureLevelGenerator::SetPatternPosition(float pX, float pY)
{
    if (!rTextureMap || !AreUsable("SetPatternPosition", cxLargestPixel, { pX, pY })) return;
    ALGTextureData& rData = mTextureData;
    rData.mPatternU = pX / static_cast<float>(mTextureWidth);
    rData.mPatternV = pY / static_cast<float>(mTextureHeight);
    ALGTextureData::MapUV(rData.mWallBase, 1.0f, 1.0f, rData.mPatternU, rData.mPatternV, rData.mCellW, rData.mCellH);
    for (int i = 0; i < ALGTextureData::cxOverlaysTotal; i++) {
        ALGTextureData::MapUV(rData.mOverlays[i], static_cast<float>(cxOverlayCells[i].mColumn), static_cast<float>(cxOverlayCells[i].mRow), rData.mPatternU, rData.mPatternV, rData.mCellW, rData.mCellH);
    }
}

void AdventureLevelGenerator::AllocateFloors(int pCount)
{
    mTextureData.mFloors.clear();
    mTextureData.mIsFloorPlaced.clear();
    mTextureData.mFloorsTotal = 0;
    if (pCount <= 0) return;
    if (pCount > cxMostFloors) {
        DebugManager::Print("AdventureLevelGenerator::AllocateFloors: %i floors are more than a texture map holds, none made.\n", pCount);
        return;
    }
    mTextureData.mFloors.assign(static_cast<size_t>(pCount), TwoDimensionReal());
    mTextureData.mIsFloorPlaced.assign(static_cast<size_t>(pCount), false);
    mTextureData.mFloorsTotal = pCount;
}

void AdventureLevelGenerator::SetFloorUV(int pIndex, float pX, float pY)
{
    if (!rTextureMap || pIndex < 0 || pIndex >= mTextureData.mFloorsTotal) return;
    if (!AreUsable("SetFloorUV", cxLargestPixel, { pX, pY })) return;
    const float tWidth = static_cast<float>(mTextureWidth);
    const float tHeight = static_cast<float>(mTextureHeight);
    mTextureData.mFloors[static_cast<size_t>(pIndex)].Set(pX / tWidth, pY / tHeight, (pX + 15.0f) / tWidth, (pY + 15.0f) / tHeight);
    mTextureData.mIsFloorPlaced[static_cast<size_t>(pIndex)] = true;
}

void AdventureLevelGenerator::SetBlackoutPosition(float pA, float pB)
{
    if (!AreUsable("SetBlackoutPosition", cxLargestCell, { pA, pB })) return;
    ALGTextureData& rData = mTextureData;
    for (int i = 0; i < ALGTextureData::cxBlackoutsTotal; i++) {
        ALGTextureData::MapUV(rData.mBlackouts[i], static_cast<float>(cxBlackoutCells[i].mColumn), static_cast<float>(cxBlackoutCells[i].mRow), pA * rData.mCellW, pB * rData.mCellH, rData.mCellW, rData.mCellH);
    }
}

void AdventureLevelGenerator::SetCliffPosition(float pA, float pB)
{
    if (!AreUsable("SetCliffPosition", cxLargestCell, { pA, pB })) return;
    ALGTextureData& rData = mTextureData;
    for (int i = 0; i < ALGTextureData::cxCliffsTotal; i++) {
        ALGTextureData::MapUV(rData.mCliffs[i], static_cast<float>(cxCliffCells[i].mColumn), static_cast<float>(cxCliffCells[i].mRow), pA * rData.mCellW, pB * rData.mCellH, rData.mCellW, rData.mCellH);
    }
}

void AdventureLevelGenerator::SetLadderPosition(float pAX, float pAY, float pBX, float pBY)
{
    if (!AreUsable("SetLadderPosition", cxLargestCell, { pAX, pAY, pBX, pBY })) return;
    for (int i = 0; i < 3; i++) {
        mTextureData.SetWholeCell(mTextureData.mExitLadder[i], pAX, pAY + static_cast<float>(i));
        mTextureData.SetWholeCell(mTextureData.mEntranceLadder[i], pBX, pBY + static_cast<float>(i));
    }
}

void AdventureLevelGenerator::SetFloorEdgingPosition(float pA, float pB)
{
    if (!AreUsable("SetFloorEdgingPosition", cxLargestCell, { pA, pB })) return;
    ALGTextureData& rData = mTextureData;
    rData.SetWholeCell(rData.mEdgeTop, pA + 1.0f, pB);
    rData.SetWholeCell(rData.mEdgeRight, pA + 2.0f, pB + 1.0f);
    rData.SetWholeCell(rData.mEdgeBottomRight, pA + 2.0f, pB + 2.0f);
    rData.SetWholeCell(rData.mEdgeBottom, pA + 1.0f, pB + 2.0f);
    rData.SetWholeCell(rData.mEdgeLeft, pA, pB + 1.0f);
    rData.SetWholeCell(rData.mEdgeTopLeft, pA, pB);
}

void AdventureLevelGenerator::SetTreasurePosition(float pA, float pB)
{
    if (!AreUsable("SetTreasurePosition", cxLargestCell, { pA, pB })) return;
    mTextureData.SetWholeCell(mTextureData.mTreasure, pA, pB);
}

void AdventureLevelGenerator::SetEnemyUV(float pA, float pB)
{
    if (!AreUsable("SetEnemyUV", cxLargestCell, { pA, pB })) return;
    for (int i = 0; i < 3; i++) mTextureData.SetWholeCell(mTextureData.mEnemy[i], pA, pB + static_cast<float>(i));
}

void AdventureLevelGenerator::InitializeWallGrid()
{
    int tEntry = 0;
    for (int tKey = 0; tKey < 512 && tEntry < WallGrid::cxEntriesTotal; tKey++) {
        if ((tKey & 16) == 0) continue;
        WallGrid& rGrid = mWallGrid[tEntry];
        rGrid.Initialize();
        rGrid.mMatchKey = static_cast<uint16_t>(tKey);
        for (int x = 0; x < 3; x++) {
            for (int y = 0; y < 3; y++) rGrid.mPattern[x][y] = (tKey & (1 << (y * 3 + x))) != 0;
        }
        tEntry++;
    }
}

const WallGrid* AdventureLevelGenerator::FindWallGrid(uint16_t pKey) const
{
    // The table runs in key order over the keys with the centre bit, so the entry
    // sits at the key with that bit squeezed out.
    const int tIndex = ((pKey >> 5) << 4) | (pKey & 15);
    if ((pKey & 16) != 0 && tIndex < WallGrid::cxEntriesTotal && mWallGrid[tIndex].mMatchKey == pKey) return &mWallGrid[tIndex];
    for (const WallGrid& rGrid : mWallGrid) {
        if (rGrid.mMatchKey == pKey) return &rGrid;
    }
    return nullptr;
}

void AdventureLevelGenerator::SetWallGridProperties(const bool pPattern[3][3], int pBase, int pOverlay, int pBlackout)
{
    bool tPattern[3][3];
    for (int x = 0; x < 3; x++) {
        for (int y = 0; y < 3; y++) tPattern[x][y] = pPattern[x][y];
    }
    tPattern[1][1] = true;
    const WallGrid* rFound = FindWallGrid(WallGrid::BuildFastMatch(tPattern));
    if (!rFound) return;
    WallGrid& rGrid = mWallGrid[rFound - mWallGrid];
    // Values out of range leave that piece as it was; a base other than 1 does not clear.
    if (pBase == 1) rGrid.rBasePiece = &mTextureData.mWallBase;
    if (pOverlay >= 0 && pOverlay < ALGTextureData::cxOverlaysTotal) rGrid.rOverlayPiece = &mTextureData.mOverlays[pOverlay];
    if (pBlackout >= 0 && pBlackout < ALGTextureData::cxBlackoutsTotal) rGrid.rBlackoutPiece = &mTextureData.mBlackouts[pBlackout];
}

void AdventureLevelGenerator::BuildWallPieces(ALGTile& rTile, int pX, int pY)
{
    bool tPattern[3][3];
    for (int dx = -1; dx <= 1; dx++) {
        for (int dy = -1; dy <= 1; dy++) tPattern[dx + 1][dy + 1] = IsWallTile(pX + dx, pY + dy);
    }
    const WallGrid* rGrid = FindWallGrid(WallGrid::BuildFastMatch(tPattern));
    if (!rGrid) return;
    if (rGrid->rBasePiece) rTile.SetUV(3, *rGrid->rBasePiece);
    if (rGrid->rOverlayPiece) rTile.SetUV(5, *rGrid->rOverlayPiece);
    if (rGrid->rBlackoutPiece) rTile.SetUV(7, *rGrid->rBlackoutPiece);
}

void AdventureLevelGenerator::BuildTextures()
{
    if (mStage < cxStageExits || mStage > cxStageEnemies) return;
    if (!rTextureMap || mTextureData.mFloorsTotal < 1) return;
    const ALGTextureData& rData = mTextureData;

    for (int x = 1; x <= mWidth - 2; x++) {
        for (int y = 1; y <= mHeight - 2; y++) {
            ALGTile& rTile = *GetTile(x, y);
            rTile.ClearUVs();
            if (rTile.IsFloor()) {
                int tVariant = static_cast<int>(Roll(static_cast<float>(x) + cxOffset, static_cast<float>(y) + cxOffset, cxChannelFloorVariant) * static_cast<float>(rData.mFloorsTotal));
                if (tVariant < 0) tVariant = 0;
                if (tVariant > rData.mFloorsTotal - 1) tVariant = rData.mFloorsTotal - 1;
                // A variant nobody positioned has no picture; the tile shows none.
                if (rData.mIsFloorPlaced[static_cast<size_t>(tVariant)]) rTile.SetUV(0, rData.mFloors[static_cast<size_t>(tVariant)]);
                if (rTile.mIsEntrance) {
                    // The ladder covers the entrance and the two tiles above it.
                    rTile.SetUV(2, rData.mEntranceLadder[ALGTextureData::cxLadderBottom]);
                    ALGTile& rAbove = *GetTile(x, y - 1);
                    rAbove.SetUV(4, rData.mEntranceLadder[ALGTextureData::cxLadderMiddle]);
                    rAbove.SetUV(6, rData.mEntranceLadder[ALGTextureData::cxLadderTop]);
                }
                if (y < mHeight - 1 && GetTile(x, y + 1)->mIsExit) rTile.SetUV(3, rData.mExitLadder[ALGTextureData::cxLadderTop]);
            } else if (rTile.IsPit()) {
                if (rTile.mIsExit) {
                    rTile.SetUV(1, rData.mExitLadder[ALGTextureData::cxLadderMiddle]);
                } else if (y > 0 && GetTile(x, y - 1)->mIsExit) {
                    rTile.SetUV(1, rData.mExitLadder[ALGTextureData::cxLadderBottom]);
                }
            } else if (rTile.IsWall()) {
                BuildWallPieces(rTile, x, y);
            }
        }
    }

    for (int x = 1; x <= mWidth - 2; x++) {
        for (int y = 1; y <= mHeight - 2; y++) {
            ALGTile& rTile = *GetTile(x, y);
            if (rTile.mHasTreasure) rTile.SetUV(8, rData.mTreasure);
            if (rTile.IsOnAnyPath()) rTile.SetUV(11, rData.mEnemy[ALGTextureData::cxEnemyPathMarker]);
            if (rTile.HasAnySpawn()) {
                rTile.SetUV(9, rData.mEnemy[ALGTextureData::cxEnemyUpper]);
                rTile.SetUV(10, rData.mEnemy[ALGTextureData::cxEnemyLower]);
            }
        }
    }

    EdgeFloors();
    mStage = cxStageTextures;
}

void AdventureLevelGenerator::EdgeFloors()
{
    for (int x = 1; x <= mWidth - 2; x++) {
        for (int y = 1; y <= mHeight - 2; y++) {
            ALGTile& rTile = *GetTile(x, y);
            if (rTile.IsFloor()) {
                EdgeFloorTile(rTile, x, y);
            } else if (rTile.IsPit()) {
                EdgePitTile(rTile, x, y);
            }
        }
    }
}

void AdventureLevelGenerator::EdgeFloorTile(ALGTile& rTile, int pX, int pY)
{
    const ALGTextureData& rData = mTextureData;
    const bool tWest = IsFloorTile(pX - 1, pY);
    const bool tNorth = IsFloorTile(pX, pY - 1);
    const bool tEast = IsFloorTile(pX + 1, pY);
    const bool tSouth = IsFloorTile(pX, pY + 1);

    int tSecondSlot = 2;
    if (tWest && tNorth) {
        tSecondSlot = 1;
    } else if (tWest) {
        rTile.SetUV(1, rData.mEdgeTop);
    } else if (tNorth) {
        rTile.SetUV(1, rData.mEdgeLeft);
    } else {
        rTile.SetUV(1, rData.mEdgeTopLeft);
    }

    // The entrance ladder's foot holds slot 2 and stands over the tile's own edges: an edge
    // in its place would leave the ladder hanging in the wall above, off the floor.
    if (tSecondSlot == 2 && rTile.mIsEntrance && rTile.HasPiece(2)) return;

    // The top-right and bottom-left corners come out as two overlapping edges.
    if (tEast && !tSouth) {
        rTile.SetUV(tSecondSlot, rData.mEdgeBottom);
    } else if (!tEast && tSouth) {
        rTile.SetUV(tSecondSlot, rData.mEdgeRight);
    } else if (!tEast && !tSouth) {
        rTile.SetUV(tSecondSlot, rData.mEdgeBottomRight);
    }
}

void AdventureLevelGenerator::EdgePitTile(ALGTile& rTile, int pX, int pY)
{
    const ALGTextureData& rData = mTextureData;
    const bool tWest = IsPitTile(pX - 1, pY);
    const bool tNorth = IsPitTile(pX, pY - 1);
    const bool tEast = IsPitTile(pX + 1, pY);
    const bool tSouth = IsPitTile(pX, pY + 1);
    const bool tNorthWest = IsPitTile(pX - 1, pY - 1);
    const bool tNorthEast = IsPitTile(pX + 1, pY - 1);
    const bool tSouthWest = IsPitTile(pX - 1, pY + 1);
    const bool tSouthEast = IsPitTile(pX + 1, pY + 1);
    auto Put = [&](int pSlot, int pColumn, int pRow) { rTile.SetUV(pSlot, CliffAt(rData, pColumn, pRow)); };

    if (tWest && tNorth && tEast && tSouth) {
        // The corner rims are see-through: under them, and on a pit with pits all round,
        // lies the pit's plain floor, so no part of the hole shows the empty screen. The
        // rims go over it, after a ladder that already stands on the tile.
        Put(0, 4, 1);
        const auto NextFreeSlot = [&](int pFrom) {
            int tSlot = pFrom;
            while (tSlot < 4 && rTile.HasPiece(tSlot)) tSlot++;
            return tSlot;
        };
        int tNextSlot = NextFreeSlot(1);
        if (tNorthWest && !tNorthEast) {
            Put(tNextSlot, 3, 2);
        } else if (!tNorthWest && tNorthEast) {
            Put(tNextSlot, 5, 2);
        } else if (!tNorthWest && !tNorthEast) {
            Put(tNextSlot, 6, 0);
        }
        tNextSlot = NextFreeSlot(tNextSlot);
        if (tSouthWest && !tSouthEast) {
            Put(tNextSlot, 3, 0);
        } else if (!tSouthWest && tSouthEast) {
            Put(tNextSlot, 5, 0);
        } else if (!tSouthWest && !tSouthEast) {
            Put(tNextSlot, 6, 1);
        }
        return;
    }

    const int tCase = (tWest ? 8 : 0) | (tNorth ? 4 : 0) | (tEast ? 2 : 0) | (tSouth ? 1 : 0);
    switch (tCase) {
    case 14: // pit pit pit open
        Put(0, 1, 2);
        if (tNorthWest && !tNorthEast) Put(1, 3, 2);
        else if (!tNorthWest && tNorthEast) Put(1, 5, 2);
        else if (!tNorthWest && !tNorthEast) Put(1, 6, 0);
        break;
    case 13: // pit pit open pit
        Put(0, 2, 1);
        if (!tNorthWest) Put(1, 5, 2);
        break;
    case 12: // pit pit open open
        Put(0, 2, 2);
        if (!tNorthWest) Put(1, 5, 2);
        break;
    case 11: // pit open pit pit
        Put(0, 1, 0);
        break;
    case 10: // pit open pit open
        Put(0, 1, 0);
        Put(1, 1, 2);
        break;
    case 9: // pit open open pit
        Put(0, 2, 0);
        break;
    case 8: // pit open open open
        Put(0, 5, 1);
        break;
    case 7: // open pit pit pit
        Put(0, 0, 1);
        if (!tNorthEast) Put(1, 3, 2);
        break;
    case 6: // open pit pit open
        Put(0, 0, 2);
        if (!tNorthEast) Put(1, 3, 2);
        break;
    case 5: // open pit open pit
        Put(0, 0, 1);
        Put(1, 2, 1);
        break;
    case 4: // open pit open open
        Put(0, 4, 2);
        break;
    case 3: // open open pit pit
        Put(0, 0, 0);
        break;
    case 2: // open open pit open
        Put(0, 3, 1);
        break;
    case 1: // open open open pit
        Put(0, 4, 0);
        break;
    default: // open on all four sides
        Put(0, 1, 1);
        break;
    }
}
