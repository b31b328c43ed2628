// A heart or shield token's slide into its row and its fall when lost.
#include "textadv/wordcards/PlayerUIObject.h"

#include "core/base/Common.h"
#include "core/math/EasingFunction.h"
#include "core/math/HitDetection.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Sets up and moves one token, which rests, slides or falls. The move methods only record the
// motion, and each Update call then advances it by one step. A slide is running while its tick is
// below its length, and it takes precedence over falling. Initialize must come first, as raw
// memory holds no usable values.
void PlayerUIObject::Initialize()
{
    mAge = 0;
    mElements = 0;
    rImage = nullptr;
    mX = 0.0f;
    mY = 0.0f;
    // Tick equal to length means no slide is running, so a new token rests.
    mSlideTick = 1;
    mSlideLength = 1;
    mSlideStartX = 0.0f;
    mSlideStartY = 0.0f;
    mSlideTargetX = 0.0f;
    mSlideTargetY = 0.0f;
    mIsFalling = false;
    mFallSpeedX = 0.0f;
    mFallSpeedY = 0.0f;
}

void PlayerUIObject::MoveToInstant(float pX, float pY)
{
    mX = pX;
    mY = pY;
    mSlideTick = mSlideLength;
}

void PlayerUIObject::MoveToSlide(float pX, float pY)
{
    mSlideStartX = mX;
    mSlideStartY = mY;
    mSlideTargetX = pX;
    mSlideTargetY = pY;
    mSlideTick = 0;
    const float tSteps = std::ceil(GetPlanarDistance(mX, mY, pX, pY) / cxSlideStep);
    // NaN fails to equal itself and becomes 0; the cap keeps the int conversion in range. A
    // distance of 100 gives 7 steps, plus 5, so 12 ticks.
    const float tClamped = (tSteps == tSteps) ? std::min(tSteps, 1.0e6f) : 0.0f;
    mSlideLength = std::max(1, static_cast<int>(tClamped) + cxSlideExtraTicks);
}

void PlayerUIObject::MoveGravity()
{
    mIsFalling = true;
    mFallSpeedX = (GetRandomPercent() - 0.5f) * 2.0f * 10.0f;
    mFallSpeedY = -(GetRandomPercent() * 4.0f + 3.0f);
    // Ends any running slide, since Update applies the fall only when none is left.
    mSlideTick = mSlideLength;
}

void PlayerUIObject::Update()
{
    // Wraps rather than overflows; the orbits jump once a year of play.
    mAge = mAge < INT_MAX ? mAge + 1 : 0;
    if (mSlideTick < mSlideLength) {
        const float tAngle = GetAngleBetween(mSlideStartX, mSlideStartY, mSlideTargetX, mSlideTargetY);
        const float tDistance = GetPlanarDistance(mSlideStartX, mSlideStartY, mSlideTargetX, mSlideTargetY);
        const float tEase = EasingFunction::QuadraticInOut(static_cast<float>(mSlideTick), static_cast<float>(mSlideLength));
        mX = mSlideStartX + cosf(tAngle) * tDistance * tEase;
        mY = mSlideStartY + sinf(tAngle) * tDistance * tEase;
        mSlideTick++;
        // The last eased step uses length - 1 and stops short, so the exact target is set here.
        if (mSlideTick >= mSlideLength) {
            mX = mSlideTargetX;
            mY = mSlideTargetY;
        }
    } else if (mIsFalling) {
        mX += mFallSpeedX;
        mY += mFallSpeedY;
        mFallSpeedY += cxGravity;
    }
}

int PlayerUIObject::ComputeValue() const
{
    int tCount = 0;
    for (int i = 0; i < 6; i++) {
        // Bits 6 and 7 are ignored; a mask of 5 counts as 2.
        if (mElements & (1 << i)) tCount++;
    }
    return tCount;
}
