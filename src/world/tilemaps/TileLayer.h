// One layer of a tile map: tile numbers resolved against the map's tileset table
// into an image and texture rectangle per cell, with flips, depth, animation and
// the flags that say how the layer is drawn. The layer owns its grids and shares
// the level's tileset table without owning it.
#pragma once
#include "world/tilemaps/TilesetTile.h"

#include <cstdint>

class BirchBitmap;
struct TilesetInfoPack;

// The texture rectangle of a cell as it is drawn; the first corner and the third
// trade texture corners when mSwapDiagonal is set.
struct TileQuadCoords
{
    float mLft;
    float mTop;
    float mRgt;
    float mBot;
    bool mSwapDiagonal;
};

class TileLayer
{
public:
    // The side of a cell in pixels, used to cut tiles from tilesets and to place them.
    static float cxSizePerTile;

    TileLayer();
    ~TileLayer();
    TileLayer(const TileLayer&) = delete;
    TileLayer& operator=(const TileLayer&) = delete;
    static void DeleteThis(void* pLayer);

    // Building, in this order.
    void ProvideTileReferences(int pTilesetsTotal, TilesetInfoPack* pTilesets);
    // Numbers column by column: entry x * height + y is cell [x][y].
    void ProvideTileData(int pWidth, int pHeight, const int16_t* pNumbers, bool pVerticalFlip);
    void ProvideFlipData(int pWidth, int pHeight, const int16_t* pCodes);
    void AnimatedManual(int pFrames, int pOffset, int pTicksPerFrame);
    void Clear();

    // Flags.
    void SetDepth(float pDepth) { mDepth = pDepth; }
    void SetDepthMaskFlag(bool pFlag) { mNoDepth = pFlag; }
    void SetDoNotRenderFlag(bool pFlag) { mDoNotRender = pFlag; }
    void SetMidgroundFlag(bool pFlag) { mIsMidground = pFlag; }
    void SetAnimationDisable(bool pFlag) { mAnimationDisabled = pFlag; }
    void SetAnimatedFlag(bool pFlag) { mIsAnimated = pFlag; }
    void SetAnimatedSlowlyFlag(bool pFlag) { mIsAnimatedSlowly = pFlag; }
    void SetOscillationFlag(bool pFlag) { mOscillates = pFlag; }
    // Clear for tilesets of plain 16-pixel cells; set before ProvideTileData.
    void SetPaddedTilesetFlag(bool pFlag) { mUsesPaddedLayout = pFlag; }

    // Queries.
    float GetDepth() const { return mDepth; }
    int GetXSize() const { return mWidth; }
    int GetYSize() const { return mHeight; }
    bool IsMidground() const { return mIsMidground; }
    bool IsAnimated() const { return mIsAnimated; }
    bool IsAnimatedSlowly() const { return mIsAnimatedSlowly; }
    bool IsOscillating() const { return mOscillates; }
    bool IsPaddedTileset() const { return mUsesPaddedLayout; }
    bool IsDepthMaskOff() const { return mNoDepth; }
    bool IsNotRendered() const { return mDoNotRender; }
    bool IsAnimationDisabled() const { return mAnimationDisabled; }
    int GetManualFrames() const { return mManualFrames; }
    int GetManualOffset() const { return mManualOffset; }
    int GetManualTicksPerFrame() const { return mManualTicksPerFrame; }
    // The resolved cell, or null outside the layer.
    const TilesetTile* GetTile(int pX, int pY) const;
    // The cell's global tile number when it has an image; 0 otherwise.
    int GetTileIndexAt(int pX, int pY) const;
    // New grids the caller owns: width columns of height values each.
    uint8_t** ProcessCollision(int& sWidth, int& sHeight) const;
    int16_t** ProcessCollisionFlips(int& sWidth, int& sHeight) const;

    // Drawing in the current model-view frame; the caller applies the camera.
    void Render();
    void RenderRange(int pX0, int pY0, int pX1, int pY1);
    void RenderDislocated(int pX0, int pY0, int pX1, int pY1, float pDX, float pDY);
    void RenderTile(int pX, int pY);

    // The drawing maths, without GL.
    // The cell's rectangle at a logic tick: animation (unless pAnimate is false) then flips.
    // pDislocated selects the dislocated drawing's rule for manual animation.
    TileQuadCoords ComputeQuadCoords(const TilesetTile& pTile, uint32_t pTick, bool pAnimate, bool pDislocated) const;
    // The vertical offset of an oscillating layer at a tick; 0 for one that does not sway.
    float ComputeSway(uint32_t pTick) const;
    // The "uUseOverrideY" value while lighting is on: 3 or 4 for a midground layer near
    // the midground depth, else 0.
    int ComputeRowOverrideMode() const;

private:
    void FreeGrids();
    // Resolves one number into a cell against the tileset table.
    void SaveTileInformation(int pNumber, TilesetTile& rTile, bool pVerticalFlip);
    void DrawRange(int pX0, int pY0, int pX1, int pY1, bool pDislocated, float pDX, float pDY);

    bool mAnimationDisabled = false;
    bool mIsAnimated = false;
    bool mIsAnimatedSlowly = false;
    bool mOscillates = false;
    bool mDoNotRender = false;
    bool mIsMidground = false;
    float mDepth = 0.0f;
    bool mNoDepth = false;
    int mManualFrames = 0;
    int mManualOffset = 0;
    int mManualTicksPerFrame = 0;
    int mWidth = 0;
    int mHeight = 0;
    int** mTileNumbers = nullptr;
    TilesetTile** mTiles = nullptr;
    int mTilesetsTotal = 0;
    TilesetInfoPack* rTilesets = nullptr;
    // Map archives store padded tilesets (a pixel of padding around each cell);
    // layers built in memory over a plain texture map clear it.
    bool mUsesPaddedLayout = true;
    // Tilesets too small for one cell already reported for this layer.
    bool mReportedNarrowTileset = false;
};
