// Tileset animation frame counting.
#include "textadv/map/TilesetAnimation.h"

// Steps a frame position through tileset rows: after Initialize, Advance moves it one column every
// mTicksPerFrame calls.
void TilesetAnimation::Initialize()
{
    mTimer = 0;
    mTicksPerFrame = 1;
    mStartX = 0;
    mStartY = 0;
    mFrameCount = 0;
    mEndX = 0;
    mCurrentX = 0;
    mCurrentY = 0;
    mFrameIndex = 0;
}

void TilesetAnimation::Advance()
{
    mTimer++;
    // With 3 ticks per frame, the third call moves on.
    if (mTimer < mTicksPerFrame) return;
    mTimer = 0;
    mFrameIndex++;
    mCurrentX++;
    if (mCurrentX < mEndX) return;
    mCurrentX = mStartX;
    mCurrentY++;
    if (mFrameIndex >= mFrameCount) {
        mFrameIndex = 0;
        mCurrentX = mStartX;
        mCurrentY = mStartY;
    }
}
