// The position box that movement and collision work on: edges in the x/y plane,
// the centre, and the fractions of a pixel still to be moved between steps.
// A plain value with no operations of its own; it is copied, never owned.
#pragma once

struct ThreeDimensionReal
{
    float mLft = 0.0f;
    float mTop = 0.0f;
    float mRgt = 0.0f;
    float mBot = 0.0f;
    float mZLower = 0.0f;
    float mZUpper = 0.0f;
    float mXCenter = 0.0f;
    float mYCenter = 0.0f;
    float mZCenter = 0.0f;
    float mXRemainder = 0.0f;
    float mYRemainder = 0.0f;
    float mZRemainder = 0.0f;
};

// A float edge as a whole pixel, truncated toward zero. Values beyond the pixel
// range a world can hold are clamped and NaN reads as 0, so a corrupt box can
// never overflow an integer or a walk over its span.
int TruncateToPixel(float pValue);

// Both read only left, top, right and bottom, not the stored centre.
void GetCenterPoints3DReal(const ThreeDimensionReal& pBox, float& pXCenter, float& pYCenter);
// Distance between the two boxes' centres in the x/y plane.
float GetDistanceBetween3DReal(const ThreeDimensionReal& pBoxA, const ThreeDimensionReal& pBoxB);
