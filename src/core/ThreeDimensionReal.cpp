// Centre and distance helpers of the position box.
#include "core/ThreeDimensionReal.h"

#include <cmath>

// Finds box centres as the midpoints of opposite edges and measures the straight-line distance
// between two of them in the X/Y plane; centres at (0, 0) and (3, 4) lie 5 apart.
void GetCenterPoints3DReal(const ThreeDimensionReal& pBox, float& pXCenter, float& pYCenter)
{
    pXCenter = (pBox.mLft + pBox.mRgt) / 2.0f;
    pYCenter = (pBox.mTop + pBox.mBot) / 2.0f;
}

float GetDistanceBetween3DReal(const ThreeDimensionReal& pBoxA, const ThreeDimensionReal& pBoxB)
{
    float tXA = 0.0f, tYA = 0.0f, tXB = 0.0f, tYB = 0.0f;
    GetCenterPoints3DReal(pBoxA, tXA, tYA);
    GetCenterPoints3DReal(pBoxB, tXB, tYB);
    const float tDeltaX = tXB - tXA;
    const float tDeltaY = tYB - tYA;
    return sqrtf(tDeltaX * tDeltaX + tDeltaY * tDeltaY);
}
