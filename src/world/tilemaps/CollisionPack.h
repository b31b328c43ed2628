// The collision grid of one collision depth: a clip value and a flip code per cell,
// held as columns so that a query is two indexings.
#pragma once
#include <cstdint>

struct CollisionPack
{
    // 0 x 0 for a depth that no collision layer filled.
    int mWidth;
    int mHeight;
    // [x][y]: the tile's index within its tileset plus one, 0 where there is no tile.
    uint8_t** mClipGrid;
    // [x][y]: the tile's flip code.
    int16_t** mFlipGrid;

    void Initialize();
    // Frees both grids, not the record (records live in the level's array), and
    // leaves it empty.
    static void FreeThis(void* pPack);
};
