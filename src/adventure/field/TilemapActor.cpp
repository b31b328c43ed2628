// The tile-map actor: so far its place, facing, frames, timers and a straight walk.
#include "adventure/field/TilemapActor.h"

#include "core/base/Common.h"
#include "core/base/Global.h"

#include <cmath>
#include <strings.h>

TilemapActor::TilemapActor()
{
    mType = cxTypeCode;
}

bool TilemapActor::CanHandleInstructions() const
{
    return mInstructionStamp < static_cast<int64_t>(Global::Shared()->gLogicTicks);
}

void TilemapActor::FlagHandledInstruction()
{
    mInstructionStamp = static_cast<int64_t>(Global::Shared()->gLogicTicks);
}

void TilemapActor::SetPositionByPixel(float pX, float pY)
{
    mWorldX = pX;
    mWorldY = pY;
    if (!mIgnoresOverrides) mOverrideDepth = -2.0f;
}

float TilemapActor::StepAxis(float& sRemainder, float pSpeed, float pWish)
{
    if (pWish == 0.0f) return 0.0f;
    sRemainder += pSpeed;
    const float tWhole = floorf(sRemainder);
    sRemainder -= tWhole;
    return pWish < 0.0f ? -tWhole : tWhole;
}

bool TilemapActor::HandleMoveTo(int pX, int pY, float pSpeed)
{
    const float tSpeed = pSpeed <= 0.0f ? mMoveSpeed : pSpeed;
    const float tX = static_cast<float>(pX);
    const float tY = static_cast<float>(pY);
    if (mWorldX == tX && mWorldY == tY) return true;
    const float tDX = tX - mWorldX;
    const float tDY = tY - mWorldY;
    if (tSpeed >= sqrtf(tDX * tDX + tDY * tDY)) {
        mWorldX = tX;
        mWorldY = tY;
        return true;
    }
    mWorldX += StepAxis(mRemainderX, tSpeed, tDX);
    mWorldY += StepAxis(mRemainderY, tSpeed, tDY);
    // A coordinate that passed the target stops on it.
    if ((tDX > 0.0f && mWorldX > tX) || (tDX < 0.0f && mWorldX < tX)) mWorldX = tX;
    if ((tDY > 0.0f && mWorldY > tY) || (tDY < 0.0f && mWorldY < tY)) mWorldY = tY;
    return mWorldX == tX && mWorldY == tY;
}

bool TilemapActor::HandleMoveAmount(float& sX, float& sY)
{
    if (sX == 0.0f && sY == 0.0f) return true;
    const float tMovedX = StepAxis(mRemainderX, mMoveSpeed, sX);
    const float tMovedY = StepAxis(mRemainderY, mMoveSpeed, sY);
    mWorldX += tMovedX;
    mWorldY += tMovedY;
    const float tNewX = sX - tMovedX;
    const float tNewY = sY - tMovedY;
    if ((sX > 0.0f && tNewX <= 0.0f) || (sX < 0.0f && tNewX >= 0.0f)) {
        sX = 0.0f;
        mRemainderX = 0.0f;
    } else {
        sX = tNewX;
    }
    if ((sY > 0.0f && tNewY <= 0.0f) || (sY < 0.0f && tNewY >= 0.0f)) {
        sY = 0.0f;
        mRemainderY = 0.0f;
    } else {
        sY = tNewY;
    }
    return false;
}

void TilemapActor::StopMoving()
{
    mRemainderX = 0.0f;
    mRemainderY = 0.0f;
}

void TilemapActor::SetFacing(int pFacing)
{
    if (pFacing < 0 || pFacing > 7) return;
    mFacing = pFacing;
}

int TilemapActor::GetBestFacing(float pX0, float pY0, float pX1, float pY1)
{
    if (pX0 == pX1 && pY0 == pY1) return 0;
    const float tAngle = atan2f(pY1 - pY0, pX1 - pX0);
    if (tAngle <= -2.7488935f || tAngle >= 2.7488935f) return 6;
    if (tAngle < -1.9634953f) return 7;
    if (tAngle < -1.1780972f) return 0;
    if (tAngle < -0.39269906f) return 1;
    if (tAngle > 1.9634953f) return 5;
    if (tAngle > 1.1780972f) return 4;
    if (tAngle > 0.39269906f) return 3;
    return 2;
}

void TilemapActor::SetOverrideDepth(float pDepth)
{
    if (mIgnoresOverrides) return;
    mOverrideDepth = pDepth;
}

void TilemapActor::SetAutoAnimateFastFlag(bool pFlag)
{
    mAutoAnimateFast = pFlag;
    mMoveTimer = 0;
}

void TilemapActor::ActivateSpecialFrame(const char* pName)
{
    if (!pName || !strcasecmp(pName, "NULL")) {
        mSpecialFrame[0] = '\0';
        return;
    }
    CopyBounded(mSpecialFrame, sizeof(mSpecialFrame), pName);
}

void TilemapActor::SetReserveFrame(const char* pName)
{
    CopyBounded(mReserveFrame, sizeof(mReserveFrame), pName ? pName : "");
}

bool TilemapActor::IsPositionClipped(int pX, int pY) const
{
    return mCollisionFlag && IsPositionClippedOverride(pX, pY);
}

bool TilemapActor::IsPositionClippedOverride(int pX, int pY) const
{
    // The collision box is 8 pixels on a side from the actor's position.
    constexpr float cxBoxSize = 8.0f;
    const float tX = static_cast<float>(pX);
    const float tY = static_cast<float>(pY);
    return tX >= mWorldX && tX <= mWorldX + cxBoxSize && tY >= mWorldY && tY <= mWorldY + cxBoxSize;
}
