// The tileset record of a tile map.
#include "world/tilemaps/TilesetInfoPack.h"

void TilesetInfoPack::Initialize()
{
    mName = nullptr;
    mBitmap = nullptr;
    mFirstTileNumber = 0;
    mTileCount = 0;
}
