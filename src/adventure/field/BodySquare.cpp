// The square an actor's body fills on the field: its tested points and the walker's
// collision over them.
#include "adventure/field/BodySquare.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"

#include <cmath>

std::array<std::array<float, 2>, 9> BodySquarePoints(float pX, float pY)
{
    const float tFar = static_cast<float>(TilemapActor::cxBoxSize - 1);
    const float tAlong[3] = { 0.0f, std::floor(tFar * 0.5f), tFar };
    std::array<std::array<float, 2>, 9> tPoints{};
    size_t tSlot = 0;
    for (float tDX : tAlong) {
        for (float tDY : tAlong) tPoints[tSlot++] = { pX + tDX, pY + tDY };
    }
    return tPoints;
}

bool IsBodyBlocked(AdventureLevel& pLevel, float pX, float pY, int pDepth)
{
    for (const std::array<float, 2>& rPoint : BodySquarePoints(pX, pY)) {
        if (pLevel.IsWallAt(rPoint[0], rPoint[1], pDepth) || pLevel.GetEntityClipAt(rPoint[0], rPoint[1], 0.0f)) return true;
    }
    return false;
}
