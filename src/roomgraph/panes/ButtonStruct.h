// One button of the room-graph navigation pad: the actor instruction it stands for,
// its corner on the screen, its image and its fade towards lit or dimmed.
#pragma once
#include <cstdint>

class BirchBitmap;

struct ButtonStruct
{
    static constexpr float cxSize = 32.0f;
    static constexpr int cxFadeTicks = 16;

    bool mIsDisabled = false;
    // The instruction: 0 skip the turn, 1 to 4 north, east, south, west, 5 up, 6 down.
    int32_t mCode = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    int32_t mFade = 0;
    BirchBitmap* rImage = nullptr;

    void Set(int pCode, float pX, float pY, BirchBitmap* pImage);
    // The 32-pixel square with its edges.
    bool Contains(float pX, float pY) const;
    // One tick towards lit while enabled, towards dimmed while disabled.
    void StepFade();
};
