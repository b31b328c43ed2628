// One parsed floor of a text level: the tile data the tile-map base read for it,
// moved out of the base so that the next floor parses into a clean level.
#pragma once

class BirchLinkedList;
struct TilesetInfoPack;

struct TextLevZLevel
{
    int mFloor;
    int mWidth;
    int mHeight;
    int mTileOffsetX; // pixels
    int mTileOffsetY;
    int mTilesetCount;
    TilesetInfoPack* mTilesets;
    BirchLinkedList* mTileLayers;
    BirchLinkedList* mObjects;
    BirchLinkedList* mExtraData;

    void Initialize();
    static void DeleteThis(void* pPack);
};
