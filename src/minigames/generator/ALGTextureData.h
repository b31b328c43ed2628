// Where every texture piece of a generated floor lies in its texture map, in
// texture units (0..1). Scripts place the piece groups one by one.
#pragma once
#include "core/math/TwoDimensionReal.h"

#include <vector>

struct ALGTextureData
{
    static constexpr int cxOverlaysTotal = 14;
    static constexpr int cxBlackoutsTotal = 8;
    // The last cliff cell is the plain floor of a pit, with pits on all four sides.
    static constexpr int cxCliffsTotal = 20;
    static constexpr int cxLadderTop = 0;
    static constexpr int cxLadderMiddle = 1;
    static constexpr int cxLadderBottom = 2;
    static constexpr int cxEnemyUpper = 0;
    static constexpr int cxEnemyLower = 1;
    static constexpr int cxEnemyPathMarker = 2;

    int mFloorsTotal = 0;
    std::vector<TwoDimensionReal> mFloors;
    // A variant that was allocated but never positioned has no picture to show.
    std::vector<bool> mIsFloorPlaced;
    float mPatternU = 0.0f;
    float mPatternV = 0.0f;
    TwoDimensionReal mWallBase;
    TwoDimensionReal mOverlays[cxOverlaysTotal];
    TwoDimensionReal mBlackouts[cxBlackoutsTotal];
    TwoDimensionReal mCliffs[cxCliffsTotal];
    TwoDimensionReal mExitLadder[3];
    TwoDimensionReal mEntranceLadder[3];
    TwoDimensionReal mEdgeTop;
    TwoDimensionReal mEdgeRight;
    TwoDimensionReal mEdgeBottomRight;
    TwoDimensionReal mEdgeBottom;
    TwoDimensionReal mEdgeLeft;
    TwoDimensionReal mEdgeTopLeft;
    TwoDimensionReal mTreasure;
    TwoDimensionReal mEnemy[3];
    // One 16-pixel cell in texture units; 0 until a texture map is set.
    float mCellW = 0.0f;
    float mCellH = 0.0f;

    // Everything zero except the wall base, which starts as the whole texture.
    void Initialize();

    // Sets only the four edges, inset by 1/32 of a cell on every side.
    static void MapUV(TwoDimensionReal& pRect, float pColumn, float pRow, float pBaseU, float pBaseV, float pCellW, float pCellH);
    // The whole (not inset) cell at column and row.
    void SetWholeCell(TwoDimensionReal& pRect, float pColumn, float pRow) const;
};
