// One tileset of a tile map: its name, its image and the range of tile numbers it covers.
#pragma once
#include <cstdint>

class BirchBitmap;

struct TilesetInfoPack
{
    char* mName;
    // Null when the tileset's image lump is missing or unreadable.
    BirchBitmap* mBitmap;
    // Kept as read; tile numbers are resolved by the tile counts alone.
    uint32_t mFirstTileNumber;
    uint32_t mTileCount;

    void Initialize();
};
