// What the text level keeps for drawing its world pane: the automap tileset and the
// texture positions cut from it, the lag of a running map slide, the map overlays
// and the player map. Held by value in the level; frees its lists with it.
#pragma once

class BirchBitmap;
class BirchLinkedList;

struct TextLevelDrawData
{
    static constexpr float cxTilesetCell = 63.99f;
    static constexpr float cxTilesetHalfCell = 31.995f;
    static constexpr int cxFadeTiles = 6;
    static constexpr int cxAlarmTiles = 2;
    static constexpr int cxOverlayTicks = 20;
    static constexpr int cxPlayerMapTicks = 30;
    static constexpr int cxBlankCells = 16;

    TextLevelDrawData();
    ~TextLevelDrawData();
    TextLevelDrawData(const TextLevelDrawData&) = delete;
    TextLevelDrawData& operator=(const TextLevelDrawData&) = delete;

    // Automap tileset; null draws the blank automap. Not owned.
    BirchBitmap* rTileset = nullptr;
    bool mIsBlank = true;
    float mHalfCellWidth = cxTilesetHalfCell;
    float mHalfCellHeight = cxTilesetHalfCell;
    // One tile's share of the tileset texture.
    float mTileU = 1.0f;
    float mTileV = 1.0f;
    float mAnimationDepth = -5.0e-6f;
    // North, east, south, west: x, y, width, height in fractions of a cell.
    float mDoorClickZones[4][4] = {};
    // Texture positions (u, v) of the fade tiles A to F and the two alarm tiles.
    float mFadeTiles[cxFadeTiles][2] = {};
    float mAlarmTiles[cxAlarmTiles][2] = {};
    // The blank automap's cells of the map parts strip: u from and to, built on first use.
    bool mBlankCellsBuilt = false;
    float mBlankCells[cxBlankCells][2] = {};
    // How far the map lags behind a running slide this frame, in map pixels.
    float mSlideRemainderX = 0.0f;
    float mSlideRemainderY = 0.0f;

    // Map overlays: HarshOverlayPack by name, owning, in registration order.
    bool mOverlayMode = false;
    int mOverlayTimer = 0;
    BirchLinkedList* mOverlays = nullptr;

    // Player map: TextLevelPlayerMapPack by name, owning, sorted by priority.
    bool mPlayerMapActive = false;
    int mPlayerMapTimer = 0;
    BirchLinkedList* mPlayerMapLayers = nullptr;
};
