// Map overlay records.
#include "textadv/draw/HarshOverlayPack.h"

#include <cmath>

void HarshOverlayPack::Initialize()
{
    mOffsetX = 0.0f;
    mOffsetY = 0.0f;
    mSpeedX = 0.0f;
    mSpeedY = 0.0f;
    mWrapWidth = 1.0f;
    mWrapHeight = 1.0f;
    rImage = nullptr;
    mMode = cxModeTiled;
}

void HarshOverlayPack::Scroll()
{
    mOffsetX = WrapOverlayOffset(mOffsetX + mSpeedX, mWrapWidth);
    mOffsetY = WrapOverlayOffset(mOffsetY + mSpeedY, mWrapHeight);
}

float WrapOverlayOffset(float pOffset, float pWrap)
{
    // One remainder instead of stepping by the wrap size: a huge offset or speed
    // would otherwise take billions of steps, and an infinite one would never end.
    if (!std::isfinite(pOffset) || !std::isfinite(pWrap) || !(pWrap > 0.0f)) return 0.0f;
    return std::fmod(pOffset, pWrap);
}
