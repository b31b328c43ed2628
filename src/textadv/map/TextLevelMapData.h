// What a text level keeps of its map: the parsed floors, the parser's temporary
// lists, the room and connection lists, the map extents and the builder world's
// grid and answer buffer. Held by value in the level; frees all of it with it.
#pragma once

class BirchLinkedList;
struct AutomapPack;

struct TextLevelMapData
{
    static constexpr int cxBufferLen = 80;
    // A builder grid past this many cells is refused rather than allocated.
    static constexpr long long cxMostBuilderCells = 1LL << 24;

    TextLevelMapData();
    ~TextLevelMapData();
    TextLevelMapData(const TextLevelMapData&) = delete;
    TextLevelMapData& operator=(const TextLevelMapData&) = delete;

    void FreeBuilderGrid();
    void FreeAutomapGrid();

    BirchLinkedList* mFloors = nullptr;       // TextLevZLevel, owning, in parse order
    BirchLinkedList* mDoors = nullptr;        // TextLevelDoorPack
    BirchLinkedList* mRoomSounds = nullptr;   // TextLevelAudioPack
    BirchLinkedList* mPatrols = nullptr;      // TextLevelPatrolDataPack, by path identity
    BirchLinkedList* mLocations = nullptr;    // TextLevelLocationPack, by name
    BirchLinkedList* mRooms = nullptr;        // AutomapPack, owning, by name
    BirchLinkedList* mConnections = nullptr;  // AutomapPack, owning
    // TilesetAnimation by name, owning; rooms list them without owning them.
    BirchLinkedList* mTilesetAnimations = nullptr;
    // TextLevMusicPack by handle, owning.
    BirchLinkedList* mAmbientTracks = nullptr;
    // Set by a word combat's duck, so that only a ducked combat restores the tracks.
    bool mAmbientDucked = false;
    // Indicator depths A (kind 1), B (kinds -1 and 2, a lone kind 2) and C (other lone ones).
    float mIndicatorDepthA = 0.0f;
    float mIndicatorDepthB = 0.0f;
    float mIndicatorDepthC = 0.0f;

    int mParseFloor = 0;
    int mOriginX = 0;
    int mOriginY = 0;
    // The first room or floor sets each of these.
    int mLftExtent = 100;
    int mTopExtent = 100;
    int mRgtExtent = -100;
    int mBotExtent = -100;
    int mZLoExtent = 100;
    int mZHiExtent = -100;

    // Cell (i, j, k) is mBuilderGrid[(i * mBuilderSizeY + j) * mBuilderSizeZ + k].
    int mBuilderSizeX = 0;
    int mBuilderSizeY = 0;
    int mBuilderSizeZ = 0;
    AutomapPack** mBuilderGrid = nullptr;
    char mBuilderBuffer[cxBufferLen] = {};

    // Automap grid from "Finalize World": cell (i, j, k) stands for tile
    // (mAutomapMinX + i, mAutomapMinY + j) on floor mAutomapMinZ + k.
    int mAutomapMinX = 0;
    int mAutomapMinY = 0;
    int mAutomapMinZ = 0;
    int mAutomapSizeX = 0;
    int mAutomapSizeY = 0;
    int mAutomapSizeZ = 0;
    AutomapPack** mAutomapGrid = nullptr;
    bool mIndicatorLayoutDirty = false;
    int mRenderingZ = 0;
    int mUnderRenderingLo = -1000;
    int mUnderRenderingHi = -1000;
    float mMapSlideOffsetX = 0.0f;
    float mMapSlideOffsetY = 0.0f;
    // The automap tileset's tile and texture sizes; 1 until a tileset is set.
    float mAutomapTileW = 1.0f;
    float mAutomapTileH = 1.0f;
    float mAutomapTextureW = 1.0f;
    float mAutomapTextureH = 1.0f;
};
