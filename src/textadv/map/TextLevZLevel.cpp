// A parsed floor record and its release.
#include "textadv/map/TextLevZLevel.h"

#include "core/base/BirchLinkedList.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TiledRawData.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include <cstdlib>

void TextLevZLevel::Initialize()
{
    mFloor = 0;
    mWidth = 0;
    mHeight = 0;
    mTileOffsetX = 0;
    mTileOffsetY = 0;
    mTilesetCount = 0;
    mTilesets = nullptr;
    mTileLayers = nullptr;
    mObjects = nullptr;
    mExtraData = nullptr;
}

void TextLevZLevel::DeleteThis(void* pPack)
{
    TextLevZLevel* rPack = static_cast<TextLevZLevel*>(pPack);
    if (!rPack) return;
    // Layers resolved against the tilesets point at their images: they go first.
    delete rPack->mTileLayers;
    for (int i = 0; rPack->mTilesets && i < rPack->mTilesetCount; i++) TiledRawData::DeleteTilesetPack(&rPack->mTilesets[i]);
    free(rPack->mTilesets);
    delete rPack->mObjects;
    delete rPack->mExtraData;
    free(rPack);
}
