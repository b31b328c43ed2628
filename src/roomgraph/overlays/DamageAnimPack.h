// One queued damage pop-up of the room-graph level: the actor hit, its picture at
// the time, the two damages (below 0: missed or resisted) and whether it fell.
#pragma once
#include <cstdint>

class Actor;
class BirchBitmap;

struct DamageAnimPack
{
    bool mIsKnockout;
    int32_t mTimer;
    int32_t mHealthDamage;
    int32_t mWillpowerDamage;
    // Not owned: the pop-up ends before the turn goes on.
    Actor* rActor;
    BirchBitmap* rImage;

    void Clear();
    static void DeleteThis(void* pPack) { delete static_cast<DamageAnimPack*>(pPack); }
};
