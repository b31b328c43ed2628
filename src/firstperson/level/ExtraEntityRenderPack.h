// The fading picture of something that has just left the first-person view: which
// entity, the display slot it stood in, its fade counter and its image.
#pragma once
#include <cstdint>

class BirchBitmap;

struct ExtraEntityRenderPack
{
    static constexpr int cxFadeTicks = 15;

    int32_t mEntityID;
    int32_t mDisplaySlot;
    int32_t mFadeTimer;
    BirchBitmap* rImage;

    void Initialize()
    {
        mEntityID = 0;
        mDisplaySlot = -1;
        mFadeTimer = cxFadeTicks;
        rImage = nullptr;
    }
    static void DeleteThis(void* pPack) { delete static_cast<ExtraEntityRenderPack*>(pPack); }
};
