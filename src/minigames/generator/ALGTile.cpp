// Tile classes and texture slots of a generated floor.
#include "minigames/generator/ALGTile.h"

bool ALGTile::IsOnAnyPath() const
{
    for (int i = 0; i < cxEnemiesTotal; i++) {
        if (mPathLabel[i][0] != '\0') return true;
    }
    return false;
}

bool ALGTile::HasAnySpawn() const
{
    for (int i = 0; i < cxEnemiesTotal; i++) {
        if (mEnemySpawn[i]) return true;
    }
    return false;
}

void ALGTile::SetUV(int pSlot, float pLft, float pTop, float pRgt, float pBot)
{
    if (pSlot < 0 || pSlot >= cxSlotsTotal) return;
    mPieceFlags = static_cast<uint16_t>(mPieceFlags | (1u << pSlot));
    TwoDimensionReal& rSlot = mSlots[pSlot];
    rSlot.Set(pLft, pTop, pRgt, pBot);
    rSlot.mTop = 1.0f - rSlot.mTop;
    rSlot.mBot = 1.0f - rSlot.mBot;
}

void ALGTile::SetUV(int pSlot, const TwoDimensionReal& pRect)
{
    SetUV(pSlot, pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mBot);
}

bool ALGTile::HasPiece(int pSlot) const
{
    if (pSlot < 0 || pSlot >= cxSlotsTotal) return false;
    return (mPieceFlags & (1u << pSlot)) != 0;
}
