// A per-map animation of an adventure level: its defaults, its tick and its frame.
#include "adventure/field/PerMapAnimation.h"

#include <cmath>
#include <cstdlib>

// Plays a frame table by moving mFrameTimer, which counts in ticks: frame number times
// mTicksPerFrame. Tick moves the timer towards a destination or along a loop, and GetShownFrame
// divides it back into a slot.
void PerMapAnimation::Initialize()
{
    mIsRunning = false;
    mNumbers[0] = mNumbers[1] = mNumbers[2] = 0.0f;
    mFrameTimer = 0.0f;
    mTicksPerFrame = 5.0f;
    mDestinationFrame = 0.0f;
    mFrameCount = 0;
    rFrames = nullptr;
    mSpeed = 1.0f;
    mIsEntering = false;
    mLoopMode = cxLoopNone;
    mLoopLow = 0.0f;
    mLoopHigh = 0.0f;
    mLoopCounter = 0.0f;
    mLoopPeriod = 10.0f;
}

void PerMapAnimation::DeleteThis(void* pAnimation)
{
    PerMapAnimation* rAnimation = static_cast<PerMapAnimation*>(pAnimation);
    if (!rAnimation) return;
    free(rAnimation->rFrames);
    free(rAnimation);
}

bool PerMapAnimation::TickTowardsValue(float pValue, float pStep)
{
    // Within one step the timer snaps to the value instead of swinging around it: 9 towards 10 by
    // 2 lands on 10.
    if (mFrameTimer < pValue - pStep) {
        mFrameTimer += pStep;
        return false;
    }
    if (mFrameTimer > pValue + pStep) {
        mFrameTimer -= pStep;
        return false;
    }
    mFrameTimer = pValue;
    return true;
}

void PerMapAnimation::Tick()
{
    const float tMid = (mLoopLow + mLoopHigh) / 2.0f;
    if (mLoopMode == cxLoopNone) {
        TickTowardsValue(mDestinationFrame * mTicksPerFrame, mSpeed);
        return;
    }
    if (mIsEntering) {
        // Each mode is entered where its curve begins, so the image does not jump; the sine starts
        // in the middle.
        float tStart = mLoopLow;
        if (mLoopMode == cxLoopSin) tStart = tMid;
        if (mLoopMode == cxLoopLoop) tStart = mLoopHigh;
        if (TickTowardsValue(tStart * mTicksPerFrame, mSpeed)) mIsEntering = false;
        return;
    }
    mLoopCounter += 1.0f;
    if (mLoopMode == cxLoopSin) {
        // With low 2, high 6 and period 10, tick 5 gives frame 6 and tick 15 frame 2.
        mFrameTimer = (tMid + std::sin(3.1415925f * mLoopCounter / mLoopPeriod) * (mLoopHigh - tMid)) * mTicksPerFrame;
    } else if (mLoopMode == cxLoopLoop) {
        const float tF = std::fmod(mLoopCounter / mLoopPeriod, 1.0f);
        mFrameTimer = (mLoopLow + (mLoopHigh - mLoopLow) * tF) * mTicksPerFrame;
    } else if (mLoopMode == cxLoopReverse) {
        float tF = std::fmod(mLoopCounter / mLoopPeriod, 2.0f);
        // Folds the second half back: tick 15 of period 10 gives 1.5, then 0.5.
        if (tF > 1.0f) tF = 2.0f - tF;
        mFrameTimer = (mLoopLow + (mLoopHigh - mLoopLow) * tF) * mTicksPerFrame;
    }
}

BirchBitmap* PerMapAnimation::GetShownFrame() const
{
    // An empty first slot hides the animation, even when later slots are filled.
    if (!rFrames || mFrameCount < 1 || !rFrames[0]) return nullptr;
    float tIndex = mTicksPerFrame != 0.0f ? mFrameTimer / mTicksPerFrame : 0.0f;
    if (tIndex >= static_cast<float>(mFrameCount)) tIndex = static_cast<float>(mFrameCount - 1);
    // Negative and NaN values also end up at slot 0.
    if (!(tIndex >= 1.0f)) tIndex = 0.0f;
    return rFrames[static_cast<int>(tIndex)];
}
