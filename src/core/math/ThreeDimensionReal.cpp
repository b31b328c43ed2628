// Centre and distance helpers of the position box.
#include "core/math/ThreeDimensionReal.h"

#include <cmath>

namespace {
// Turns float edges into bounded whole pixels and measures boxes by the midpoints of their edges.
// The limit is exact as a float and fits an int.
constexpr float cxPixelLimit = 1.0e9f;
}

int TruncateToPixel(float pValue)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(pValue)) return 0;
    if (pValue > cxPixelLimit) return static_cast<int>(cxPixelLimit);
    if (pValue < -cxPixelLimit) return -static_cast<int>(cxPixelLimit);
    return static_cast<int>(pValue);
}

void GetCenterPoints3DReal(const ThreeDimensionReal& pBox, float& pXCenter, float& pYCenter)
{
    pXCenter = (pBox.mLft + pBox.mRgt) / 2.0f;
    pYCenter = (pBox.mTop + pBox.mBot) / 2.0f;
}

// Depth is ignored: centres (5, 5) and (8, 9) are 5 apart.
float GetDistanceBetween3DReal(const ThreeDimensionReal& pBoxA, const ThreeDimensionReal& pBoxB)
{
    float tXA = 0.0f, tYA = 0.0f, tXB = 0.0f, tYB = 0.0f;
    GetCenterPoints3DReal(pBoxA, tXA, tYA);
    GetCenterPoints3DReal(pBoxB, tXB, tYB);
    const float tDeltaX = tXB - tXA;
    const float tDeltaY = tYB - tYA;
    return sqrtf(tDeltaX * tDeltaX + tDeltaY * tDeltaY);
}
