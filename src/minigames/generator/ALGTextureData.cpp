// Texture data of the generator: the cell helpers every piece setter uses.
#include "minigames/generator/ALGTextureData.h"

void ALGTextureData::Initialize()
{
    *this = ALGTextureData();
    // Has to follow the reset above, which would overwrite it.
    mWallBase.Set(0.0f, 0.0f, 1.0f, 1.0f);
}

// Insets each edge by 1/32 of a cell, which keeps neighbouring cells from bleeding in. With base
// 0, column 2 and width 0.25, U runs from 0.5078125 to 0.7421875.
void ALGTextureData::MapUV(TwoDimensionReal& pRect, float pColumn, float pRow, float pBaseU, float pBaseV, float pCellW, float pCellH)
{
    pRect.mLft = pBaseU + pColumn * pCellW + pCellW / 32.0f;
    pRect.mTop = pBaseV + pRow * pCellH + pCellH / 32.0f;
    pRect.mRgt = pRect.mLft + pCellW - (pCellW / 32.0f) * 2.0f;
    pRect.mBot = pRect.mTop + pCellH - (pCellH / 32.0f) * 2.0f;
}

// Unlike MapUV, this covers the cell edge to edge.
void ALGTextureData::SetWholeCell(TwoDimensionReal& pRect, float pColumn, float pRow) const
{
    pRect.Set(pColumn * mCellW, pRow * mCellH, (pColumn + 1.0f) * mCellW, (pRow + 1.0f) * mCellH);
}
