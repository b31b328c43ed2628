// Credit items of the dialogue box: their timing and drawing.
#include "menus/dialogue/CreditsPack.h"

#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"

#include <cstdint>

// Times and draws one credit text from the tick the caller passes in, keeping no clock of its own.
// The start offset is added to that tick, and the sum picks fade-in, hold or fade-out. Kinds other
// than the fading one count as complete at once and draw nothing.
void CreditsPack::Initialize()
{
    mKind = cxKindUnset;
    mStartOffset = 0;
    mX = 0.0f;
    mY = 0.0f;
    mFlags = 0;
    mScale = 1.0f;
    rFont = nullptr;
    mText[0] = '\0';
    mFadeInTicks = 0;
    mHoldTicks = 0;
    mFadeOutTicks = 0;
    mScrollSpeed = 0.0f;
}

void CreditsPack::SetText(const char* pText)
{
    CopyBounded(mText, sizeof(mText), pText ? pText : "");
}

bool CreditsPack::IsComplete(int pTimer) const
{
    if (mKind != cxKindFades) return true;
    // Wide sums: script-given ticks may be anywhere in the 32-bit range.
    const int64_t tElapsed = static_cast<int64_t>(pTimer) + mStartOffset;
    // With 30, 60 and 30 ticks the item is still running at tick 120 and complete at 121.
    return tElapsed > static_cast<int64_t>(mFadeInTicks) + mHoldTicks + mFadeOutTicks;
}

float CreditsPack::ComputeAlpha(int pTimer) const
{
    const int64_t tElapsed = static_cast<int64_t>(pTimer) + mStartOffset;
    if (tElapsed < 1 || mKind != cxKindFades) return 0.0f;
    const float tE = static_cast<float>(tElapsed);
    const float tIn = static_cast<float>(mFadeInTicks);
    if (tElapsed < mFadeInTicks) return EasingFunction::QuadraticIn(tE, tIn);
    // With a fade-in of 30 and a hold of 60, ticks 30 to 89 are fully opaque and the fade-out
    // starts at 90.
    if (tElapsed < static_cast<int64_t>(mFadeInTicks) + mHoldTicks) return 1.0f;
    // The fade-out runs over the fade-in's length; scripts time their items by it.
    return 1.0f - EasingFunction::QuadraticOut(tE - tIn - static_cast<float>(mHoldTicks), tIn);
}

void CreditsPack::Render(int pTimer) const
{
    const int64_t tElapsed = static_cast<int64_t>(pTimer) + mStartOffset;
    // The same test as in ComputeAlpha: an offset of -100 keeps the item hidden until the timer
    // reaches 101.
    if (tElapsed < 1 || mKind != cxKindFades) return;
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, ComputeAlpha(pTimer));
    if (rFont) rFont->DrawText(mX, mY, mFlags, mScale, mText);
    KestrelColor::ClearMixer();
}

void CreditsPack::DeleteThis(void* pPack)
{
    CreditsPack* rPack = static_cast<CreditsPack*>(pPack);
    if (!rPack) return;
    // Must come before the delete, while the pointer is still valid.
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->ForgetActiveEntity(rPack);
    delete rPack;
}
