// A floating indicator's set-up, its tick and its faded, floating drawing.
#include "textadv/wordcards/IndicatorPack.h"

#include "core/math/EasingFunction.h"
#include "present/fonts/BirchFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

void IndicatorPack::Initialize()
{
    mColor = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    rFont = nullptr;
    mX = 0.0f;
    mY = 0.0f;
    mFlags = 0;
    mSize = 1.0f;
    mText[0] = '\0';
    mTick = 0;
    mLength = 1;
    mMotion = cxMotionNone;
    mFloatDistance = 0.0f;
    rOwner = nullptr;
}

void IndicatorPack::SetColor(float pRed, float pGreen, float pBlue, float pAlpha)
{
    mColor = KestrelColor::MapRGBAF(pRed, pGreen, pBlue, pAlpha);
}

void IndicatorPack::SetPosition(float pX, float pY)
{
    mX = pX;
    mY = pY;
}

void IndicatorPack::SetSize(float pSize)
{
    mSize = pSize > 0.0f ? pSize : 1.0f;
}

void IndicatorPack::SetString(const char* pText)
{
    if (!pText) pText = "";
    snprintf(mText, sizeof(mText), "%s", pText);
}

void IndicatorPack::SetCurTimer(int pTick)
{
    mTick = pTick < 0 ? 0 : pTick;
}

void IndicatorPack::SetMaxTimer(int pLength)
{
    mLength = pLength <= 0 ? 1 : pLength;
}

void IndicatorPack::SetUpdateNone()
{
    mMotion = cxMotionNone;
}

void IndicatorPack::SetUpdateFade()
{
    mMotion = cxMotionFade;
}

void IndicatorPack::SetUpdateFloat(float pDistance)
{
    mMotion = cxMotionFloat;
    mFloatDistance = pDistance;
}

void IndicatorPack::SetUpdateFloatFadeout(float pDistance)
{
    mMotion = cxMotionFloatFade;
    mFloatDistance = pDistance;
}

void IndicatorPack::Update()
{
    if (mTick < mLength) mTick++;
}

void IndicatorPack::ComputeDrawState(float& rY, float& rAlpha) const
{
    rY = mY;
    rAlpha = mColor.a;
    const float tTick = static_cast<float>(mTick);
    const float tLength = static_cast<float>(mLength);
    if (mMotion == cxMotionFade || mMotion == cxMotionFloatFade) {
        if (mTick < cxFadeTicks) rAlpha *= EasingFunction::QuadraticIn(tTick, cxFadeTicks);
        // A short life fades in only: the fade-out needs room of its own.
        if (mLength > cxFadeTicks && mTick >= mLength - cxFadeTicks) {
            rAlpha *= 1.0f - EasingFunction::QuadraticOut(tTick - tLength + cxFadeTicks, cxFadeTicks);
        }
    }
    if (mMotion == cxMotionFloat || mMotion == cxMotionFloatFade) {
        rY -= mFloatDistance * EasingFunction::QuadraticOut(tTick, tLength);
    }
}

void IndicatorPack::DrawRim(BirchFont* pFont, float pX, float pY, int pFlags, float pSize, const char* pText, float pAlpha)
{
    // The eight copies overlap: each is thinner, so that together they are no darker
    // than the text is solid, and a fading text leaves no dark ghost behind.
    const float tShown = std::max(0.0f, std::min(1.0f, pAlpha));
    const float tCopy = tShown >= 1.0f ? 1.0f : 1.0f - std::pow(1.0f - tShown, 1.0f / cxRimCopies);
    KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, tCopy);
    for (const float tOffsetX : { -cxRimWidth, 0.0f, cxRimWidth }) {
        for (const float tOffsetY : { -cxRimWidth, 0.0f, cxRimWidth }) {
            if (tOffsetX == 0.0f && tOffsetY == 0.0f) continue;
            pFont->DrawText(pX + tOffsetX, pY + tOffsetY, pFlags, pSize, pText);
        }
    }
}

void IndicatorPack::Render()
{
    if (!rFont || !mText[0]) return;
    float tY = mY;
    float tAlpha = 1.0f;
    ComputeDrawState(tY, tAlpha);
    // A dark rim all round keeps the text readable over whatever the fight shows
    // behind it, light panes included.
    DrawRim(rFont, mX, tY, mFlags, mSize, mText, tAlpha);
    KestrelColor tColor = mColor;
    tColor.a = tAlpha;
    tColor.SetAsMixer();
    rFont->DrawText(mX, tY, mFlags, mSize, mText);
}
