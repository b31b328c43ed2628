// One tile of a generated floor: what it is (floor, wall or pit), the marks the
// flood fill leaves on it, what the placement stages put there, and the texture
// pieces it is dressed with.
#pragma once
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"

#include <cstdint>

struct ALGTile
{
    static constexpr int cxSlotsTotal = 12;
    static constexpr int cxEnemiesTotal = 26;
    static constexpr int cxPathLabelLength = 32;
    // The export's tile layers: slots 0 to 7, the texture map read as 12 x 12 cells.
    static constexpr int cxLayersTotal = 8;
    static constexpr int cxTextureCellsAcross = 12;
    static constexpr int cxTextureCellsTotal = cxTextureCellsAcross * cxTextureCellsAcross;

    // Flood bookkeeping: the tile belongs to the latest flood when its pass mark
    // equals the generator's flood pass.
    int mPassMark = 0;
    int mRange = 0;
    // Set when a tunnel opened a tile that was blocked.
    bool mIsDug = false;
    // 1 = not walkable (wall or pit), 0 = floor.
    int mBlocked = 1;
    int mSavedBlocked = 0;
    // 1 = a blocked tile is a pit. A floor tile may keep it; it is still floor.
    int mPit = 0;
    int mSavedPit = 0;

    uint16_t mPieceFlags = 0;
    TwoDimensionReal mSlots[cxSlotsTotal];

    bool mIsEntrance = false;
    bool mIsExit = false;
    bool mIsTreasureCandidate = false;
    bool mHasTreasure = false;
    bool mEnemySpawn[cxEnemiesTotal] = {};
    // Non-empty when the tile lies on that enemy's patrol path.
    char mPathLabel[cxEnemiesTotal][cxPathLabelLength] = {};

    void Initialize() { *this = ALGTile(); }

    bool IsFloor() const { return mBlocked == 0; }
    bool IsPit() const { return mBlocked != 0 && mPit == 1; }
    bool IsWall() const { return mBlocked == 1 && mPit != 1; }
    bool IsOnAnyPath() const;
    bool HasAnySpawn() const;

    // Texture slots hold their rectangle with the vertical coordinates flipped
    // (1 - top, 1 - bottom), the way the tile layers read them.
    void SetUV(int pSlot, float pLft, float pTop, float pRgt, float pBot);
    void SetUV(int pSlot, const TwoDimensionReal& pRect);
    void ClearUVs() { mPieceFlags = 0; }
    bool HasPiece(int pSlot) const;

    // The tileset id of a stored rectangle: cells counted from the bottom row of the
    // 192 x 192 texture map; -1 for a rectangle outside its 144 cells.
    static int16_t ComputeTileID(const TwoDimensionReal& pSlot);
    // The slot's id, or -1 when it holds no piece.
    int16_t GetLayerID(int pSlot) const;
    // Writes the eight layer ids and the collision byte of tile (x, y) into the
    // export's column-by-column arrays. Slots 5 to 7 are raised a row to the tile
    // above, and dropped when there is none.
    void CompileDataTo(int pX, int pY, int pWidth, int pHeight, int16_t* pLayerIDs[cxLayersTotal], uint8_t** pCollision) const;

    // Viewer drawing. Debug tiles are triangles coloured by flood range; textured
    // tiles are quads, one per piece, at the viewer's slot depths.
    static const float cxViewerDepths[cxSlotsTotal];
    static KestrelColor ComputeRangeColor(int pRange);
    static const KestrelColor& GetEnemyColor(int pEnemy);
    // Whether enemy k's markers show under the viewer's path filter (-1 shows all).
    static bool IsEnemyShown(int pEnemy, int pPathVis) { return pPathVis == -1 || pPathVis == pEnemy; }
    void RenderDebug(float pX, float pY) const;
    void RenderTextured(float pX, float pY, int pPathVis) const;
};
