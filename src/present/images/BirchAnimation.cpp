// Sprite animations: frames and the frame shown at a given tick count.
#include "present/images/BirchAnimation.h"

#include "core/base/Common.h"

#include <cstdlib>
#include <cstring>

// Turns a timer into the bitmap to show, by wrapping it to one pass of mTotalTicks and finding the
// slot that holds the remainder. Setup comes first because it makes the slots; SetManualTiming
// then gives each a duration, which the SetFrame with ticks needs. The bitmaps are borrowed, while
// the two arrays are freed here.
BirchAnimation::BirchAnimation()
{
    mType = cxTypeCode;
}

BirchAnimation::~BirchAnimation()
{
    free(mrFrames);
    free(mDurations);
}

void BirchAnimation::Setup(int pTotal)
{
    free(mrFrames);
    // Cleared before the early returns, so a count below 1 or a failed allocation leaves no slots
    // rather than a freed array.
    mrFrames = nullptr;
    mTotalFrames = 0;
    if (pTotal < 1) return;
    KEST_MEMORY_HERE();
    mrFrames = static_cast<BirchBitmap**>(kestmemoryalloc(sizeof(BirchBitmap*) * pTotal));
    if (!mrFrames) return;
    memset(mrFrames, 0, sizeof(BirchBitmap*) * pTotal);
    mTotalFrames = pTotal;
    mTotalTicks = static_cast<int>(pTotal * mTicksPerFrame);

    // Durations of an earlier manual timing follow the new count: earlier entries
    // are kept and new ones last one tick, so no slot lies outside the array.
    if (mDurations && mDurationsTotal != pTotal) {
        KEST_MEMORY_HERE();
        int32_t* tDurations = static_cast<int32_t*>(kestmemoryalloc(sizeof(int32_t) * pTotal));
        if (tDurations) {
            for (int i = 0; i < pTotal; i++) tDurations[i] = i < mDurationsTotal ? mDurations[i] : 1;
        }
        free(mDurations);
        mDurations = tDurations;
        mDurationsTotal = tDurations ? pTotal : 0;
    }
}

// Each call starts the durations over at one tick. Without frames no array is made, and lookups go
// on using mTicksPerFrame.
void BirchAnimation::SetManualTiming(bool pFlag)
{
    free(mDurations);
    mDurations = nullptr;
    mDurationsTotal = 0;
    mIsManualTiming = pFlag;
    if (!pFlag || mTotalFrames == 0) return;
    KEST_MEMORY_HERE();
    mDurations = static_cast<int32_t*>(kestmemoryalloc(sizeof(int32_t) * mTotalFrames));
    if (!mDurations) return;
    for (int i = 0; i < mTotalFrames; i++) mDurations[i] = 1;
    mDurationsTotal = mTotalFrames;
}

void BirchAnimation::SetFrame(int pSlot, BirchBitmap* pBitmap)
{
    if (pSlot < 0 || pSlot >= mTotalFrames) return;
    mrFrames[pSlot] = pBitmap;
}

// Without a duration array nothing is stored, not even the bitmap.
void BirchAnimation::SetFrame(int pSlot, BirchBitmap* pBitmap, int pTicks)
{
    if (!mDurations || pSlot < 0 || pSlot >= mTotalFrames || pSlot >= mDurationsTotal) return;
    mrFrames[pSlot] = pBitmap;
    mDurations[pSlot] = pTicks;
    // Summed in 64 bits, so that long durations are clamped to the int range instead of
    // overflowing.
    int64_t tSum = 0;
    for (int i = 0; i < mDurationsTotal; i++) tSum += mDurations[i];
    mTotalTicks = static_cast<int>(tSum > INT32_MAX ? INT32_MAX : (tSum < INT32_MIN ? INT32_MIN : tSum));
}

// Zero becomes 1 because the slot lookup divides by this value.
void BirchAnimation::SetTicksPerFrame(float pTicks)
{
    mTicksPerFrame = pTicks == 0.0f ? 1.0f : pTicks;
    mTotalTicks = static_cast<int>(mTotalFrames * mTicksPerFrame);
}

// With 4 frames of 5 ticks, timer 33 leaves 13 of a 20-tick pass, and 13 / 5 gives slot 2. With
// durations 2, 3 and 5, timer 14 leaves 4; taking off 2 leaves 2, less than 3, so slot 1 shows.
int BirchAnimation::GetFrameSlotByTimer(int pTimer) const
{
    // No usable pass length (0 or less) has no frame to step to: the first one shows.
    if (pTimer < 0 || mTotalTicks < 1) return 0;
    int tRemainder = pTimer % mTotalTicks;
    if (!mIsManualTiming || !mDurations) return static_cast<int>(static_cast<float>(tRemainder) / mTicksPerFrame);

    int tSlot = 0;
    while (tSlot < mTotalFrames && tSlot < mDurationsTotal && tRemainder >= mDurations[tSlot]) {
        tRemainder -= mDurations[tSlot];
        tSlot++;
    }
    // A remainder that outlasts the durations gives the frame count, for which GetFrameBySlot
    // returns null.
    if (tSlot >= mDurationsTotal) tSlot = mTotalFrames;
    return tSlot;
}

BirchBitmap* BirchAnimation::GetFrame(int pTimer) const
{
    return GetFrameBySlot(GetFrameSlotByTimer(pTimer));
}

BirchBitmap* BirchAnimation::GetFrameBySlot(int pSlot) const
{
    if (pSlot < 0 || pSlot >= mTotalFrames) return nullptr;
    return mrFrames[pSlot];
}
