// Segment intersection of the first-person map world, shared with the adventure field's
// ray collision engine.
#include "firstperson/wad/WADFile.h"

#include <cmath>

namespace {
// Single precision throughout: the ray collision engine's stored walls were found with it.
constexpr float cxTolerance = 0.0001f;
// Not 2 pi and pi to the last bit; the folding below has always used these.
constexpr float cxFullTurn = 6.283185f;
constexpr float cxHalfTurn = 3.1415925f;

float Distance(float pX0, float pY0, float pX1, float pY1)
{
    return sqrtf((pX0 - pX1) * (pX0 - pX1) + (pY0 - pY1) * (pY0 - pY1));
}

float Direction(float pX0, float pY0, float pX1, float pY1)
{
    return atan2f(pY1 - pY0, pX1 - pX0);
}

float FoldHalfTurn(float pAngle)
{
    if (pAngle < 0.0f) pAngle += cxFullTurn;
    if (pAngle > cxHalfTurn - cxTolerance) pAngle -= cxHalfTurn;
    return pAngle;
}

int Report(int pResult, float pX, float pY, float* pOutX, float* pOutY)
{
    if (pOutX) *pOutX = pX;
    if (pOutY) *pOutY = pY;
    return pResult;
}
}

int WADFile::GetLineIntersection(float pA0X, float pA0Y, float pA1X, float pA1Y, float pB0X, float pB0Y, float pB1X,
                                 float pB1Y, float* pOutX, float* pOutY)
{
    const float tDX = pA1X - pA0X;
    const float tDY = pA1Y - pA0Y;
    const float tEX = pB1X - pB0X;
    const float tEY = pB1Y - pB0Y;
    const float tDenom = tDX * tEY - tEX * tDY;
    const float tLengthA = Distance(pA0X, pA0Y, pA1X, pA1Y);

    if (tDenom == 0.0f) {
        const float tAlpha = FoldHalfTurn(Direction(pA0X, pA0Y, pA1X, pA1Y));
        const bool tSharesStart = pB0X == pA0X && pB0Y == pA0Y;
        const float tBeta = FoldHalfTurn(tSharesStart ? Direction(pA0X, pA0Y, pB1X, pB1Y) : Direction(pA0X, pA0Y, pB0X, pB0Y));
        if (fabsf(tAlpha - tBeta) > cxTolerance) return 0;
        // On one line, the segments meet only where they overlap: an end of B counts
        // when it lies ahead of A0 (not behind it) and within A's length, and when
        // neither end does, B covers A only if its ends lie on both sides of it.
        const float tAheadB0 = (pB0X - pA0X) * tDX + (pB0Y - pA0Y) * tDY;
        const float tAheadB1 = (pB1X - pA0X) * tDX + (pB1Y - pA0Y) * tDY;
        if (tAheadB0 >= 0.0f && tLengthA >= Distance(pA0X, pA0Y, pB0X, pB0Y)) return Report(2, pB0X, pB0Y, pOutX, pOutY);
        if (tAheadB1 >= 0.0f && tLengthA >= Distance(pA0X, pA0Y, pB1X, pB1Y)) return Report(2, pB1X, pB1Y, pOutX, pOutY);
        if ((tAheadB0 < 0.0f) != (tAheadB1 < 0.0f)) return Report(2, pA0X, pA0Y, pOutX, pOutY);
        return 0;
    }

    const float tDirA = Direction(pA0X, pA0Y, pA1X, pA1Y);
    if (fabsf(tDirA - Direction(pA0X, pA0Y, pB0X, pB0Y)) < cxTolerance && tLengthA >= Distance(pA0X, pA0Y, pB0X, pB0Y))
        return Report(1, pB0X, pB0Y, pOutX, pOutY);
    if (fabsf(tDirA - Direction(pA0X, pA0Y, pB1X, pB1Y)) < cxTolerance && tLengthA >= Distance(pA0X, pA0Y, pB1X, pB1Y))
        return Report(1, pB1X, pB1Y, pOutX, pOutY);
    const float tDirB = Direction(pB0X, pB0Y, pB1X, pB1Y);
    const float tLengthB = Distance(pB0X, pB0Y, pB1X, pB1Y);
    if (fabsf(tDirB - Direction(pB0X, pB0Y, pA0X, pA0Y)) < cxTolerance && tLengthB >= Distance(pB0X, pB0Y, pA0X, pA0Y))
        return Report(1, pA0X, pA0Y, pOutX, pOutY);
    if (fabsf(tDirB - Direction(pB0X, pB0Y, pA1X, pA1Y)) < cxTolerance && tLengthB >= Distance(pB0X, pB0Y, pA1X, pA1Y))
        return Report(1, pA1X, pA1Y, pOutX, pOutY);

    const bool tPositive = tDenom > 0.0f;
    const float tFX = pA0X - pB0X;
    const float tFY = pA0Y - pB0Y;
    const float tS = tDX * tFY - tDY * tFX;
    if ((tS < 0.0f) == tPositive) return 0;
    const float tT = tEX * tFY - tEY * tFX;
    if ((tT < 0.0f) == tPositive) return 0;
    if ((tS > tDenom) == tPositive || (tT > tDenom) == tPositive) return 0;
    const float tRatio = tT / tDenom;
    return Report(1, pA0X + tRatio * tDX, pA0Y + tRatio * tDY, pOutX, pOutY);
}

int get_line_intersection(float pA0X, float pA0Y, float pA1X, float pA1Y, float pB0X, float pB0Y, float pB1X, float pB1Y,
                          float* pOutX, float* pOutY)
{
    const float tDX = pA1X - pA0X;
    const float tDY = pA1Y - pA0Y;
    const float tEX = pB1X - pB0X;
    const float tEY = pB1Y - pB0Y;
    const float tDenom = tDX * tEY - tEX * tDY;
    if (tDenom == 0.0f) return 2;

    const bool tPositive = tDenom > 0.0f;
    const float tFX = pA0X - pB0X;
    const float tFY = pA0Y - pB0Y;
    const float tS = tDX * tFY - tDY * tFX;
    if ((tS < 0.0f) == tPositive) return 0;
    const float tT = tEX * tFY - tEY * tFX;
    if ((tT < 0.0f) == tPositive) return 0;
    if ((tS > tDenom) == tPositive || (tT > tDenom) == tPositive) return 0;
    const float tRatio = tT / tDenom;
    return Report(1, pA0X + tRatio * tDX, pA0Y + tRatio * tDY, pOutX, pOutY);
}
