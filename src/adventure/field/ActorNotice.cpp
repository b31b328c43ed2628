// Floating notices: lifetime, glide, fade and drawing.
#include "adventure/field/ActorNotice.h"

#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <cstdlib>

namespace {

constexpr float cxNoticeScale = 0.5f;
constexpr float cxPlatePadX = 3.0f;
constexpr float cxPlatePadY = 1.0f;
constexpr float cxPlateAlpha = 0.65f;

} // namespace

ActorNotice::ActorNotice()
{
    mType = cxTypeCode;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    rFont = rLibrary ? rLibrary->GetFont("Adventure Mug") : nullptr;
}

ActorNotice::~ActorNotice()
{
    free(mText);
}

bool ActorNotice::IsOfType(int pCode)
{
    return pCode == cxTypeCode;
}

void ActorNotice::SetTimerMax(int pTicks)
{
    mTimerMax = pTicks < 1 ? 1 : pTicks;
}

void ActorNotice::SetText(const char* pText)
{
    free(mText);
    mText = pText ? InitializeString("%s", pText) : nullptr;
}

void ActorNotice::MoveTo(float pX, float pY, int pTicks)
{
    mMoveTimer = 0;
    mMoveTimerMax = pTicks;
    mStartX = mX;
    mStartY = mY;
    mTargetX = pX;
    mTargetY = pY;
    if (pTicks < 1) {
        mX = pX;
        mY = pY;
        mMoveTimer = 1;
        mMoveTimerMax = 1;
    }
}

void ActorNotice::Update()
{
    mTimer++;
    // A fading notice no longer glides.
    if (mTimerMax - mTimer < cxFadeTicks) return;
    if (mMoveTimer >= mMoveTimerMax) return;
    mMoveTimer++;
    const float tEase = EasingFunction::QuadraticOut(static_cast<float>(mMoveTimer), static_cast<float>(mMoveTimerMax));
    mX = mStartX + (mTargetX - mStartX) * tEase;
    mY = mStartY + (mTargetY - mStartY) * tEase;
}

float ActorNotice::GetAlpha() const
{
    // The fade-out wins where a short life makes both fades overlap.
    if (mTimerMax - mTimer < cxFadeTicks) {
        return EasingFunction::QuadraticOut(static_cast<float>(mTimerMax - mTimer), static_cast<float>(cxFadeTicks));
    }
    if (mTimer < cxFadeTicks) return EasingFunction::QuadraticOut(static_cast<float>(mTimer), static_cast<float>(cxFadeTicks));
    return 1.0f;
}

float ActorNotice::GetRise() const
{
    if (mTimerMax - mTimer >= cxFadeTicks) return 0.0f;
    const float tEase = EasingFunction::QuadraticOut(static_cast<float>(mTimerMax - mTimer), static_cast<float>(cxFadeTicks));
    return -15.0f * (1.0f - tEase);
}

float ActorNotice::GetWidth() const
{
    if (!rFont || !mText) return 0.0f;
    return static_cast<float>(rFont->GetTextWidth(mText));
}

float ActorNotice::GetHeight() const
{
    if (!rFont || !mText) return 0.0f;
    return static_cast<float>(rFont->GetTextHeight());
}

void ActorNotice::Render()
{
    if (!rFont || !mText) return;
    const float tAlpha = GetAlpha();
    if (tAlpha <= 0.0f) return;
    // White letters over light ground (stone, a path) wash out: a dark plate under the
    // text keeps them readable over any tile, fading with them.
    // The font scales a line about its middle, so the drawn line starts half a line
    // less its scaled height below the placed top.
    const float tHalfW = 0.5f * cxNoticeScale * GetWidth() + cxPlatePadX;
    const float tLineH = GetHeight();
    const float tY = mY + GetRise();
    const float tTop = tY + 0.5f * tLineH - cxNoticeScale * tLineH;
    KestrelColor::ClearMixer();
    BirchBitmap::DrawRectFill(mX - tHalfW, tTop - cxPlatePadY, mX + tHalfW, tTop + cxNoticeScale * tLineH + cxPlatePadY,
                              KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, cxPlateAlpha * tAlpha));
    KestrelColor tMixer;
    tMixer.SetRGBAF(1.0f, 1.0f, 1.0f, tAlpha);
    tMixer.SetAsMixer();
    rFont->DrawText(mX, tY, cxFontCenterX | cxFontCenterY, cxNoticeScale, mText);
    KestrelColor::ClearMixer();
}
