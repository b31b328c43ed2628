// Combat animations: numbers and texts that rise and vanish, and frame
// animations whose last frame fades out.
#include "adventure/combat/AdventureCombatAnimation.h"

#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

// Runs one short-lived combat visual, either a number, a text or a series of frames, chosen by a
// mode that the three setup methods set. Update advances mTimer, and the timer alone decides the
// position, the frame, the fade and when IsComplete reports the end. A negative timer works as a
// delay: nothing is drawn and the sound waits until the count reaches zero. With no mode set, the
// animation draws nothing and counts as complete at once.
AdventureCombatAnimation::AdventureCombatAnimation()
{
    mType = cxTypeCode;
}

AdventureCombatAnimation::~AdventureCombatAnimation()
{
    // Frees the array of pointers, not the bitmaps. Clones point at the same bitmaps, so freeing
    // them here would break the others.
    free(mFrames);
    free(mText);
    free(mSound);
}

BirchBitmap* AdventureCombatAnimation::GetFrame(int pIndex) const
{
    if (!mFrames || pIndex < 0 || pIndex >= mFrameCount) return nullptr;
    return mFrames[pIndex];
}

void AdventureCombatAnimation::SetDamageMode(int pValue, BirchFont* pFont)
{
    mMode = cxModeNumber;
    rFont = pFont;
    if (pValue < 0) {
        // A negative value is healing, shown in green without its sign: -12 reads 12. The smallest
        // 32-bit number has no positive counterpart, so it becomes the largest one instead of
        // overflowing.
        mNumber = pValue == INT32_MIN ? INT32_MAX : -pValue;
        mColor = KestrelColor::MapRGBAF(0.0f, 0.8f, 0.0f, 1.0f);
    } else {
        mNumber = pValue;
        mColor = KestrelColor::MapRGBAF(1.0f, 0.0f, 0.0f, 1.0f);
    }
}

void AdventureCombatAnimation::SetTextMode(const char* pText, BirchFont* pFont)
{
    if (!pText || !pFont) return;
    mMode = cxModeText;
    ResetString(mText, pText);
    rFont = pFont;
    mColor = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
}

void AdventureCombatAnimation::SetAnimationMode(int pTicksPerFrame, int pFrameCount)
{
    // Clears the old frames and mode before checking the arguments. A refused setup therefore
    // leaves an empty, complete animation and not the previous one.
    free(mFrames);
    mFrames = nullptr;
    mTicksPerFrame = 1;
    mFrameCount = 0;
    mMode = cxModeNone;
    if (pTicksPerFrame < 1 || pFrameCount < 1) return;

    // A count the allocator refuses leaves the animation empty, so no frame
    // setter can write through a missing array.
    KEST_MEMORY_HERE();
    BirchBitmap** nFrames = static_cast<BirchBitmap**>(kestmemoryalloc(sizeof(BirchBitmap*) * static_cast<size_t>(pFrameCount)));
    if (!nFrames) return;
    // Unset slots must be null because Render tests each frame before drawing it.
    for (int i = 0; i < pFrameCount; i++) nFrames[i] = nullptr;
    mFrames = nFrames;
    mMode = cxModeFrames;
    mTicksPerFrame = pTicksPerFrame;
    mFrameCount = pFrameCount;
}

void AdventureCombatAnimation::SetAnimationFrameS(int pIndex, const char* pPath)
{
    if (!mFrames || pIndex < 0 || pIndex >= mFrameCount || !pPath) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    mFrames[pIndex] = rLibrary ? rLibrary->GetBitmap(pPath) : nullptr;
}

void AdventureCombatAnimation::SetAnimationFrameP(int pIndex, BirchBitmap* pImage)
{
    if (!mFrames || pIndex < 0 || pIndex >= mFrameCount) return;
    mFrames[pIndex] = pImage;
}

void AdventureCombatAnimation::SetSoundEffect(const char* pName)
{
    ResetString(mSound, pName);
}

void AdventureCombatAnimation::SetSuspendsDamageTick(AdventureCombatEntity* pEntity)
{
    mSuspendsDamageTick = true;
    rSuspendedEntity = pEntity;
}

bool AdventureCombatAnimation::IsSuspendingDamageTicking(const AdventureCombatEntity* pEntity) const
{
    // Holds only until the first Update from zero has moved the timer to 1, including any delay
    // before it.
    return mSuspendsDamageTick && mTimer < 1 && pEntity == rSuspendedEntity;
}

bool AdventureCombatAnimation::IsComplete() const
{
    switch (mMode) {
    case cxModeNumber:
    case cxModeText: return mTimer >= cxFloatTicks;
    case cxModeFrames:
        // The frames' time plus the fade. The product is made in 64 bits because both factors can
        // come from scripts.
        return static_cast<int64_t>(mTimer) >= static_cast<int64_t>(mTicksPerFrame) * mFrameCount + cxFadeTicks;
    default: return true;
    }
}

// The caller owns the result. Number mode is not copied, so such a clone stays empty. Position and
// damage suspension are not carried over, and a text clone starts its timer afresh.
AdventureCombatAnimation* AdventureCombatAnimation::Clone() const
{
    AdventureCombatAnimation* nClone = new AdventureCombatAnimation();
    if (mMode == cxModeFrames) {
        nClone->mTimer = mTimer;
        nClone->SetSoundEffect(mSound);
        nClone->SetAnimationMode(mTicksPerFrame, mFrameCount);
        // Loops over the clone's own count, which is 0 if its array could not be allocated.
        for (int i = 0; i < nClone->mFrameCount; i++) nClone->mFrames[i] = mFrames[i];
    } else if (mMode == cxModeText) {
        nClone->SetTextMode(mText, rFont);
        nClone->SetSoundEffect(mSound);
    }
    return nClone;
}

void AdventureCombatAnimation::Update()
{
    const int tPrevious = mTimer;
    mTimer++;
    // Tests the timer's value before the increment, so the sound starts once, on the step from 0
    // to 1, and a delayed animation stays silent until then.
    if (tPrevious != 0 || !mSound || !strcasecmp(mSound, "Null")) return;
    AudioManager* rAudio = AudioManager::Fetch();
    if (rAudio) rAudio->PlaySound(mSound);
}

int AdventureCombatAnimation::ComputeFrame(float& rAlpha) const
{
    rAlpha = 1.0f;
    if (mMode != cxModeFrames || mTimer < 0 || mFrameCount < 1) return -1;
    // With 4 ticks per frame and 5 frames, tick 7 shows frame 1. Tick 20 is past the frames and
    // shows the last one, index 4, still at full alpha; the fade starts from there.
    const int tFrame = mTimer / mTicksPerFrame;
    if (tFrame < mFrameCount) return tFrame;
    const int64_t tFadeTicks = static_cast<int64_t>(mTimer) - static_cast<int64_t>(mFrameCount) * mTicksPerFrame;
    rAlpha = 1.0f - static_cast<float>(tFadeTicks) / static_cast<float>(cxFadeTicks);
    return mFrameCount - 1;
}

float AdventureCombatAnimation::ComputeTextTop(int pTextHeight) const
{
    return mY - static_cast<float>(pTextHeight) / 2.0f +
           EasingFunction::QuadraticOut(static_cast<float>(mTimer), static_cast<float>(cxFloatTicks)) * cxRiseDistance;
}

void AdventureCombatAnimation::RenderText(const char* pText)
{
    const float tLeft = mX - static_cast<float>(rFont->GetTextWidth(pText)) / 2.0f;
    const float tTop = ComputeTextTop(rFont->GetTextHeight());
    // The mixer colour is shared drawing state. It has to be cleared after the text, or later
    // drawing would be tinted too.
    mColor.SetAsMixer();
    rFont->DrawText(tLeft, tTop, 0, 1.0f, pText);
    KestrelColor::ClearMixer();
}

void AdventureCombatAnimation::Render()
{
    if (mTimer < 0) return;
    if (mMode == cxModeNumber) {
        if (!rFont) return;
        char tBuffer[32];
        snprintf(tBuffer, sizeof(tBuffer), "%i", mNumber);
        RenderText(tBuffer);
        if (mCriticalMark) {
            // The mark stands on the figures and rises with them.
            const float tHeight = static_cast<float>(rFont->GetTextHeight());
            const float tLeft = mX - static_cast<float>(rFont->GetTextWidth(cxCriticalMark)) / 2.0f;
            KestrelColor::SetMixer(1.0f, 0.85f, 0.0f, 1.0f);
            // Uses the same rising top as the figures, less one text height, so the mark stays one
            // line above them.
            rFont->DrawText(tLeft, ComputeTextTop(rFont->GetTextHeight()) - tHeight, 0, 1.0f, cxCriticalMark);
            KestrelColor::ClearMixer();
        }
    } else if (mMode == cxModeText) {
        if (!rFont || !mText) return;
        RenderText(mText);
    } else if (mMode == cxModeFrames) {
        float tAlpha = 1.0f;
        const int tFrame = ComputeFrame(tAlpha);
        if (tFrame < 0) return;
        const bool tFading = tAlpha < 1.0f;
        if (tFading) KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        // A slot without a bitmap is skipped, but it still takes its share of the time.
        if (mFrames[tFrame]) mFrames[tFrame]->Draw(mX, mY);
        if (tFading) KestrelColor::ClearMixer();
    }
}
