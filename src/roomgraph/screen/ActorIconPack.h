// One actor's animated map icon: where it glides from and to, on which floors, and
// how far its glide or fade has gone. The level creates it, the actor owns it.
#pragma once
#include "core/math/KestrelColor.h"

#include <cstdint>

class BirchBitmap;

struct ActorIconPack
{
    // Ticks since the current glide or fade began; below 0 it is a start delay.
    int32_t mTimer;
    // The actor's entity id; 0 once the actor is gone.
    uint32_t mActorID;
    bool mIsVisible;
    bool mWasVisible;
    BirchBitmap* rImage;
    // The actor's colour; its alpha is the icon's fade.
    KestrelColor mColor;
    float mCurrentX;
    float mCurrentY;
    float mStartX;
    float mStartY;
    int32_t mStartFloor;
    float mTargetX;
    float mTargetY;
    int32_t mTargetFloor;

    void Initialize();
    // The map image for a render flag: Human for 0, Monster for 1, none otherwise.
    static BirchBitmap* ImageForRenderFlag(int pFlag);
    static void DeleteThis(void* pPack) { delete static_cast<ActorIconPack*>(pPack); }
};
