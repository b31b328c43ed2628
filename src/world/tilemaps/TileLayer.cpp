// Building and querying a tile layer: resolving numbers into cells, merging flip
// codes and cutting the collision grids. Drawing is in TileLayerRender.cpp.
#include "world/tilemaps/TileLayer.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "present/images/BirchBitmap.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include <cstdlib>
#include <cstring>
#include <vector>

float TileLayer::cxSizePerTile = 16.0f;

namespace {
// Tile numbers -1 .. 4094 are resolved once per layer.
constexpr int cxResolveCacheSize = 4096;

// Allocates width columns of height values, zeroed unless the caller fills every one;
// null (freeing what was made) when memory runs out.
template <typename T>
T** AllocateColumns(int pWidth, int pHeight, bool pZeroed = true)
{
    KEST_MEMORY_HERE();
    T** tColumns = static_cast<T**>(kestmemoryalloc(sizeof(T*) * static_cast<size_t>(pWidth)));
    if (!tColumns) return nullptr;
    for (int x = 0; x < pWidth; x++) {
        KEST_MEMORY_HERE();
        tColumns[x] = static_cast<T*>(kestmemoryalloc(sizeof(T) * static_cast<size_t>(pHeight)));
        if (!tColumns[x]) {
            for (int i = 0; i < x; i++) free(tColumns[i]);
            free(tColumns);
            return nullptr;
        }
        if (pZeroed) memset(tColumns[x], 0, sizeof(T) * static_cast<size_t>(pHeight));
    }
    return tColumns;
}

template <typename T>
void FreeColumns(T**& rColumns, int pWidth)
{
    if (!rColumns) return;
    for (int x = 0; x < pWidth; x++) free(rColumns[x]);
    free(rColumns);
    rColumns = nullptr;
}
}

TileLayer::TileLayer()
{
}

TileLayer::~TileLayer()
{
    FreeGrids();
}

void TileLayer::DeleteThis(void* pLayer)
{
    delete static_cast<TileLayer*>(pLayer);
}

void TileLayer::FreeGrids()
{
    FreeColumns(mTileNumbers, mWidth);
    FreeColumns(mTiles, mWidth);
}

void TileLayer::ProvideTileReferences(int pTilesetsTotal, TilesetInfoPack* pTilesets)
{
    mTilesetsTotal = pTilesets && pTilesetsTotal > 0 ? pTilesetsTotal : 0;
    rTilesets = mTilesetsTotal > 0 ? pTilesets : nullptr;
}

void TileLayer::ProvideTileData(int pWidth, int pHeight, const int16_t* pNumbers, bool pVerticalFlip)
{
    FreeGrids();
    mWidth = 0;
    mHeight = 0;
    if (pWidth < 1 || pHeight < 1 || !pNumbers) return;

    mTileNumbers = AllocateColumns<int>(pWidth, pHeight, false);
    mTiles = AllocateColumns<TilesetTile>(pWidth, pHeight, false);
    if (!mTileNumbers || !mTiles) {
        FreeColumns(mTileNumbers, pWidth);
        FreeColumns(mTiles, pWidth);
        return;
    }
    mWidth = pWidth;
    mHeight = pHeight;
    // Maps repeat a few tile numbers many times: each number is resolved once and its
    // cell copied after. Numbers past the cache are resolved one by one.
    std::vector<TilesetTile> tResolved(cxResolveCacheSize);
    std::vector<bool> tIsResolved(cxResolveCacheSize, false);
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) {
            const int tNumber = pNumbers[static_cast<size_t>(x) * mHeight + y];
            mTileNumbers[x][y] = tNumber;
            const int tSlot = tNumber + 1;
            if (tSlot < 0 || tSlot >= cxResolveCacheSize) {
                SaveTileInformation(tNumber, mTiles[x][y], pVerticalFlip);
                continue;
            }
            if (!tIsResolved[tSlot]) {
                SaveTileInformation(tNumber, tResolved[tSlot], pVerticalFlip);
                tIsResolved[tSlot] = true;
            }
            mTiles[x][y] = tResolved[tSlot];
        }
    }
}

void TileLayer::SaveTileInformation(int pNumber, TilesetTile& rTile, bool pVerticalFlip)
{
    rTile.mBitmap = nullptr;
    rTile.mFlipCode = 0;
    if (pNumber < 0) {
        rTile.mTileNumber = 0;
        rTile.mLft = -2.0f;
        rTile.mTop = -2.0f;
        rTile.mRgt = -1.0f;
        rTile.mBot = -1.0f;
        return;
    }

    rTile.mTileNumber = static_cast<uint16_t>(pNumber);
    rTile.mLft = rTile.mTop = rTile.mRgt = rTile.mBot = 0.0f;
    int tIndex = pNumber;
    const TilesetInfoPack* tTileset = nullptr;
    for (int i = 0; i < mTilesetsTotal; i++) {
        if (static_cast<uint32_t>(tIndex) < rTilesets[i].mTileCount) {
            tTileset = &rTilesets[i];
            break;
        }
        tIndex -= static_cast<int>(rTilesets[i].mTileCount);
    }
    if (!tTileset || !tTileset->mBitmap) return;

    const BirchBitmap* tBitmap = tTileset->mBitmap;
    const float tSize = cxSizePerTile;
    const float tPadding = mUsesPaddedLayout ? 1.0f : 0.0f;
    const float tCell = tSize + 2.0f * tPadding;
    const int tImageW = tBitmap->GetWidth();
    const int tImageH = tBitmap->GetHeight();
    // An image too small for one cell has no columns: its tiles stay empty rather
    // than dividing by zero or pointing outside the image.
    if (!(tSize > 0.0f) || tImageW < tCell || tImageH < tCell) {
        if (!mReportedNarrowTileset) {
            DebugManager::ForcePrint("TileLayer: Error, tileset %s is %i x %i pixels, too small for one tile of %g pixels; its tiles are drawn empty.\n",
                                     tTileset->mName ? tTileset->mName : "(unnamed)", tImageW, tImageH, static_cast<double>(tSize));
            mReportedNarrowTileset = true;
        }
        return;
    }
    const int tPerRow = static_cast<int>(static_cast<float>(tImageW) / tCell);
    const int tColumn = tIndex % tPerRow;
    const int tRow = tIndex / tPerRow;
    rTile.mBitmap = tTileset->mBitmap;
    rTile.mLft = (tColumn * tCell + tPadding) / tImageW;
    rTile.mTop = (tRow * tCell + tPadding) / tImageH;
    rTile.mRgt = rTile.mLft + tSize / tImageW;
    rTile.mBot = rTile.mTop + tSize / tImageH;
    // Cells of an unpadded tileset touch their neighbours: a quad whose edge falls a
    // hair past a pixel centre (the camera moves by fractions of a pixel) would take
    // the neighbour's edge texel and draw a line between two tiles. A thirty-second of
    // a texel in from each edge stays clear of it and moves no texel of the cell.
    if (tPadding == 0.0f) {
        const float cxInset = 1.0f / 32.0f;
        rTile.mLft += cxInset / tImageW;
        rTile.mRgt -= cxInset / tImageW;
        rTile.mTop += cxInset / tImageH;
        rTile.mBot -= cxInset / tImageH;
    }
    if (pVerticalFlip) {
        const float tSwap = rTile.mTop;
        rTile.mTop = rTile.mBot;
        rTile.mBot = tSwap;
    }
}

void TileLayer::ProvideFlipData(int pWidth, int pHeight, const int16_t* pCodes)
{
    if (!mTiles || !pCodes) return;
    size_t tNext = 0;
    for (int x = 0; x < pWidth; x++) {
        for (int y = 0; y < pHeight; y++) {
            if (x >= mWidth || y >= mHeight) continue;
            TilesetTile& tTile = mTiles[x][y];
            uint8_t tCode = static_cast<uint8_t>(tTile.mFlipCode | (pCodes[tNext++] & 0xFF));
            // The map stores the two diagonal reflections the other way round.
            if (tCode == 7) {
                tCode = 4;
            } else if (tCode == 4) {
                tCode = 7;
            }
            tTile.mFlipCode = tCode;
        }
    }
}

void TileLayer::AnimatedManual(int pFrames, int pOffset, int pTicksPerFrame)
{
    mManualFrames = pFrames;
    mManualOffset = pOffset;
    mManualTicksPerFrame = pTicksPerFrame;
}

void TileLayer::Clear()
{
    FreeGrids();
    mWidth = 0;
    mHeight = 0;
    mDepth = 0.0f;
    mTilesetsTotal = 0;
    rTilesets = nullptr;
}

const TilesetTile* TileLayer::GetTile(int pX, int pY) const
{
    if (!mTiles || pX < 0 || pY < 0 || pX >= mWidth || pY >= mHeight) return nullptr;
    return &mTiles[pX][pY];
}

int TileLayer::GetTileIndexAt(int pX, int pY) const
{
    const TilesetTile* tTile = GetTile(pX, pY);
    if (!tTile || !tTile->mBitmap) return 0;
    return tTile->mTileNumber;
}

uint8_t** TileLayer::ProcessCollision(int& sWidth, int& sHeight) const
{
    sWidth = mWidth;
    sHeight = mHeight;
    if (!mTiles) return nullptr;
    uint8_t** tGrid = AllocateColumns<uint8_t>(mWidth, mHeight);
    if (!tGrid) return nullptr;
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) {
            const TilesetTile& tTile = mTiles[x][y];
            if (!tTile.mBitmap) continue;
            uint32_t tIndex = tTile.mTileNumber;
            for (int i = 0; i < mTilesetsTotal && tIndex >= rTilesets[i].mTileCount; i++) tIndex -= rTilesets[i].mTileCount;
            tGrid[x][y] = static_cast<uint8_t>(tIndex + 1);
        }
    }
    return tGrid;
}

int16_t** TileLayer::ProcessCollisionFlips(int& sWidth, int& sHeight) const
{
    sWidth = mWidth;
    sHeight = mHeight;
    if (!mTiles) return nullptr;
    int16_t** tGrid = AllocateColumns<int16_t>(mWidth, mHeight);
    if (!tGrid) return nullptr;
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) tGrid[x][y] = mTiles[x][y].mFlipCode;
    }
    return tGrid;
}
