// One tile of a generated floor: what it is (floor, wall or pit), the marks the
// flood fill leaves on it, what the placement stages put there, and the texture
// pieces it is dressed with.
#pragma once
#include "core/math/TwoDimensionReal.h"

#include <cstdint>

struct ALGTile
{
    static constexpr int cxSlotsTotal = 12;
    static constexpr int cxEnemiesTotal = 26;
    static constexpr int cxPathLabelLength = 32;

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
};
