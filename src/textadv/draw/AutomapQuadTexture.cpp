// Texture corners, turns and mirrors of automap quads.
#include "textadv/draw/AutomapQuadTexture.h"

#include "textadv/map/TilesetAnimation.h"

#include <utility>

namespace {

// C++'s % keeps the sign of the dividend, so a negative remainder is lifted by one divisor: -1
// with divisor 4 gives 3. The divisor must be above zero; the callers here pass 4 or a count they
// have already checked or raised to at least 1.
long long PositiveModulo(long long pValue, long long pDivisor)
{
    const long long tRemainder = pValue % pDivisor;
    return tRemainder < 0 ? tRemainder + pDivisor : tRemainder;
}

} // namespace

// With pV 0.25 and pTileV 0.25 the top corners get 0.75 and the bottom ones 0.5.
AutomapQuadTexture AutomapQuadTexture::Tile(float pU, float pV, float pTileU, float pTileV)
{
    const float tLft = pU;
    const float tRgt = pU + pTileU;
    const float tTop = 1.0f - pV;
    const float tBot = 1.0f - (pV + pTileV);
    return AutomapQuadTexture{ { tLft, tRgt, tRgt, tLft }, { tTop, tTop, tBot, tBot } };
}

AutomapQuadTexture AutomapQuadTexture::Cell(int pColumn, int pRow, float pTileU, float pTileV)
{
    return Tile(pTileU * static_cast<float>(pColumn), pTileV * static_cast<float>(pRow), pTileU, pTileV);
}

AutomapQuadTexture AutomapQuadTexture::Point(float pS, float pT)
{
    return AutomapQuadTexture{ { pS, pS, pS, pS }, { pT, pT, pT, pT } };
}

void AutomapQuadTexture::MirrorHorizontal()
{
    // Both coordinates move with their corner, so a mirror still works after a quarter turn, when
    // the left and right corners may differ in T as well as S.
    std::swap(mS[0], mS[1]);
    std::swap(mT[0], mT[1]);
    std::swap(mS[2], mS[3]);
    std::swap(mT[2], mT[3]);
}

void AutomapQuadTexture::MirrorVertical()
{
    std::swap(mS[0], mS[3]);
    std::swap(mT[0], mT[3]);
    std::swap(mS[1], mS[2]);
    std::swap(mT[1], mT[2]);
}

void AutomapQuadTexture::Turn(int pQuarterTurns)
{
    // Bringing the count into 0 to 3 keeps the indices below from going negative; -1 becomes 3, a
    // quarter turn counter-clockwise.
    const int tTurns = static_cast<int>(PositiveModulo(pQuarterTurns, 4));
    // The loop reads from a copy, since writing in place would overwrite corners not yet moved.
    AutomapQuadTexture tOld = *this;
    for (int i = 0; i < 4; i++) {
        mS[(i + tTurns) % 4] = tOld.mS[i];
        mT[(i + tTurns) % 4] = tOld.mT[i];
    }
}

void ApplyPieceTurn(AutomapQuadTexture& rTexture, AutomapPieceTurn pTurn)
{
    switch (pTurn) {
    case AutomapPieceTurn::cxStored: break;
    case AutomapPieceTurn::cxMirrorH: rTexture.MirrorHorizontal(); break;
    case AutomapPieceTurn::cxMirrorV: rTexture.MirrorVertical(); break;
    case AutomapPieceTurn::cxMirrorBoth:
        rTexture.MirrorHorizontal();
        rTexture.MirrorVertical();
        break;
    case AutomapPieceTurn::cxTopToEast: rTexture.Turn(1); break;
    case AutomapPieceTurn::cxTopToWest: rTexture.Turn(3); break;
    }
}

// Only as many entries as the returned count are written; the rest of rPieces keeps what it held,
// so callers must not read past the count.
int AutomapFadePieces(int pShape, AutomapFadePiece rPieces[2])
{
    constexpr int A = 0, B = 1, C = 2, D = 3, F = 5;
    using T = AutomapPieceTurn;
    switch (pShape) {
    case 1: rPieces[0] = { A, T::cxStored }; return 1;
    case 2: rPieces[0] = { A, T::cxTopToEast }; return 1;
    case 3: rPieces[0] = { A, T::cxMirrorV }; return 1;
    case 4: rPieces[0] = { A, T::cxTopToWest }; return 1;
    case 5: rPieces[0] = { B, T::cxStored }; return 1;
    case 6: rPieces[0] = { B, T::cxMirrorH }; return 1;
    case 7: rPieces[0] = { B, T::cxMirrorBoth }; return 1;
    case 8: rPieces[0] = { B, T::cxMirrorV }; return 1;
    // The two-piece shapes lay tile A twice, on opposite sides: west and east here, top and bottom
    // in shape 10.
    case 9:
        rPieces[0] = { A, T::cxTopToWest };
        rPieces[1] = { A, T::cxTopToEast };
        return 2;
    case 10:
        rPieces[0] = { A, T::cxStored };
        rPieces[1] = { A, T::cxMirrorV };
        return 2;
    case 11: rPieces[0] = { C, T::cxStored }; return 1;
    // C's open bottom turned to face west is a quarter turn clockwise.
    case 12: rPieces[0] = { C, T::cxTopToEast }; return 1;
    case 13: rPieces[0] = { C, T::cxMirrorV }; return 1;
    case 14: rPieces[0] = { C, T::cxTopToWest }; return 1;
    case 16: rPieces[0] = { D, T::cxStored }; return 1;
    case 18: rPieces[0] = { F, T::cxStored }; return 1;
    default: return 0;
    }
}

// Flags add up, each working on the result of the one before. The order matters because a mirror
// and a quarter turn don't commute; 4 and 16 together cancel out.
void ApplyDoorFlips(AutomapQuadTexture& rTexture, int pFlags)
{
    if (pFlags & 1) rTexture.MirrorHorizontal();
    if (pFlags & 2) rTexture.MirrorVertical();
    if (pFlags & 4) rTexture.Turn(1);
    if (pFlags & 8) rTexture.Turn(2);
    if (pFlags & 16) rTexture.Turn(3);
}

void AutomapAnimationCell(const TilesetAnimation& pAnimation, long long pStep, int& rColumn, int& rRow)
{
    // Set first, so the early returns leave a valid cell.
    rColumn = pAnimation.mStartX;
    rRow = pAnimation.mStartY;
    if (pAnimation.mFrameCount < 1) return;
    if (pAnimation.mEndX < 1) {
        rColumn = static_cast<int>(pAnimation.mStartX + PositiveModulo(pStep, pAnimation.mFrameCount));
        return;
    }
    // A row longer than the whole sequence still has the one row it starts on.
    long long tRows = pAnimation.mFrameCount / pAnimation.mEndX;
    // Without this the row's modulo below would divide by zero, as with 3 frames and a row length
    // of 4.
    if (tRows < 1) tRows = 1;
    rColumn = static_cast<int>(pAnimation.mStartX + PositiveModulo(pStep, pAnimation.mEndX));
    // The row advances once per full pass along the columns. From start (2, 1) with 8 frames in
    // rows of 4, step 6 gives column 4, row 2, and step 8 is back at the start.
    rRow = static_cast<int>(pAnimation.mStartY + PositiveModulo(pStep / pAnimation.mEndX, tRows));
}

void Inlay(float, float, float, float)
{
}
