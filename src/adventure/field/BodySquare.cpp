// The square an actor's body fills on the field: its tested points and the walker's
// collision over them.
#include "adventure/field/BodySquare.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"

#include <cmath>
#include <vector>

namespace
{
// A field enemy and a party member this far apart on either axis are drawn side by side
// or one above the other, not on top of each other.
constexpr float cxApartSideways = 14.0f;
constexpr float cxApartUpDown = 22.0f;
} // namespace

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

bool IsDrawnOnTheParty(AdventureLevel& pLevel, float pX, float pY)
{
    std::vector<TilemapActor*> tParty = { pLevel.LocatePlayerActor() };
    for (int tSlot = 0; TilemapActor* rFollower = pLevel.LocateFollowingActor(tSlot); tSlot++) tParty.push_back(rFollower);
    for (TilemapActor* rMember : tParty) {
        if (rMember && std::fabs(rMember->GetWorldX() - pX) < cxApartSideways &&
            std::fabs(rMember->GetWorldY() - pY) < cxApartUpDown) {
            return true;
        }
    }
    return false;
}
