// An axis-aligned rectangle that keeps its centre. Coordinates grow right and
// down, so "top" is the smaller y. Corners are never put in order: left may
// exceed right, and the helpers that care swap on their own copies.
#pragma once

struct TwoDimensionReal
{
    float mLft = 0.0f;
    float mTop = 0.0f;
    float mRgt = 0.0f;
    float mBot = 0.0f;
    float mXCenter = 0.0f;
    float mYCenter = 0.0f;

    void Set(float pLft, float pTop, float pRgt, float pBot);
    void SetWH(float pX, float pY, float pWidth, float pHeight);
    void SetPosition(float pX, float pY);
    void SetCenter(float pX, float pY);
    void OffsetX(float pDelta);
    void OffsetY(float pDelta);
    float GetWidth() const { return mRgt - mLft; }
    float GetHeight() const { return mBot - mTop; }
    // All four edges count as inside.
    bool IsPointWithin(float pX, float pY) const;
};

// Writes the midpoint of the rectangle's edges (not its stored centre).
void GetCenterPoints2DReal(const TwoDimensionReal& pRect, float& pXCenter, float& pYCenter);
