// Tile classes and texture slots of a generated floor.
#include "minigames/generator/ALGTile.h"

#include <cmath>

// Answers what a tile holds and turns its texture pieces into the numbers an exported level is
// made of. SetUV raises a slot's bit in mPieceFlags and stores the rectangle flipped;
// ComputeTileID reads that flipped form, so the two must change together. CompileDataTo writes one
// tile's layer ids and collision byte, with -1 for a slot whose bit is clear.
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
    // ClearUVs zeroes only these bits, so a cleared slot keeps its old rectangle and the bit alone
    // decides whether it counts.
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

// A rectangle in column 3 of the second row from the top has its bottom at 2/12, stored as 10/12,
// so the row is 10 and the id is 10 * 12 + 3 = 123.
int16_t ALGTile::ComputeTileID(const TwoDimensionReal& pSlot)
{
    // The epsilon keeps a bottom edge that lands on a cell line from rounding down
    // a whole row.
    const float tRowF = (pSlot.mBot + 0.000001f) * 192.0f / 16.0f;
    const float tColumnF = pSlot.mLft * 192.0f / 16.0f;
    // Both checks come before the casts, because converting a non-finite or out-of-range float to
    // int is undefined.
    if (!std::isfinite(tRowF) || !std::isfinite(tColumnF)) return -1;
    if (tRowF < 0.0f || tColumnF < 0.0f || tRowF >= cxTextureCellsAcross || tColumnF >= cxTextureCellsAcross) return -1;
    const int tID = static_cast<int>(tRowF) * cxTextureCellsAcross + static_cast<int>(tColumnF);
    return static_cast<int16_t>(tID);
}

int16_t ALGTile::GetLayerID(int pSlot) const
{
    if (!HasPiece(pSlot)) return -1;
    return ComputeTileID(mSlots[pSlot]);
}

void ALGTile::CompileDataTo(int pX, int pY, int pWidth, int pHeight, int16_t* pLayerIDs[cxLayersTotal], uint8_t** pCollision) const
{
    if (pX < 0 || pY < 0 || pX >= pWidth || pY >= pHeight) return;
    const long tIndex = static_cast<long>(pX) * pHeight + pY;
    for (int i = 0; i < cxLayersTotal; i++) {
        if (!pLayerIDs || !pLayerIDs[i]) continue;
        const int16_t tID = GetLayerID(i);
        if (i < 5) {
            pLayerIDs[i][tIndex] = tID;
        } else if (tIndex - 1 >= 0) {
            pLayerIDs[i][tIndex - 1] = tID;
        }
    }
    // A pit is a blocked tile, so it gets 1 just as a wall does.
    if (pCollision && pCollision[pX]) pCollision[pX][pY] = (!IsFloor() || IsPit()) ? 1 : 0;
}
