// A named sequence of bitmap frames with a timing rule: every frame the same number
// of ticks, or a duration per frame. Frames belong to the data library, not to it.
#pragma once
#include "core/base/RootObject.h"

#include <cstdint>

class BirchBitmap;
struct lua_State;

class BirchAnimation : public RootObject
{
public:
    static constexpr int cxTypeCode = 11;

    BirchAnimation();
    ~BirchAnimation() override;

    void Setup(int pTotal);
    void SetManualTiming(bool pFlag);
    void SetFrame(int pSlot, BirchBitmap* pBitmap);
    void SetFrame(int pSlot, BirchBitmap* pBitmap, int pTicks);
    void SetTicksPerFrame(float pTicks);

    int GetTotalFrames() const { return mTotalFrames; }
    bool IsManualTiming() const { return mIsManualTiming; }
    float GetTicksPerFrame() const { return mTicksPerFrame; }
    int GetOneAnimationTicks() const { return mTotalTicks; }
    int GetFrameSlotByTimer(int pTimer) const;
    BirchBitmap* GetFrame(int pTimer) const;
    BirchBitmap* GetFrameBySlot(int pSlot) const;

    static void HookToLuaState(lua_State* pLuaState);

private:
    int32_t mTotalFrames = 0;
    BirchBitmap** mrFrames = nullptr;
    int32_t mTotalTicks = 1;
    float mTicksPerFrame = 1.0f;
    bool mIsManualTiming = false;
    // One entry per frame while manual timing is on.
    int32_t* mDurations = nullptr;
    int32_t mDurationsTotal = 0;
};
