// Rectangles that keep their centre in step with their edges.
#include "core/math/TwoDimensionReal.h"

// Moves and resizes rectangles while keeping the stored centre at the midpoint of the edges. Set
// recomputes it, and the other placing methods go through Set, while the offset methods shift
// edges and centre by the same amount.
void TwoDimensionReal::Set(float pLft, float pTop, float pRgt, float pBot)
{
    mLft = pLft;
    mTop = pTop;
    mRgt = pRgt;
    mBot = pBot;
    mXCenter = (mLft + mRgt) / 2.0f;
    mYCenter = (mTop + mBot) / 2.0f;
}

void TwoDimensionReal::SetWH(float pX, float pY, float pWidth, float pHeight)
{
    Set(pX, pY, pX + pWidth, pY + pHeight);
}

void TwoDimensionReal::SetPosition(float pX, float pY)
{
    // The size is read first because Set overwrites the edges it comes from.
    const float tWidth = GetWidth();
    const float tHeight = GetHeight();
    Set(pX, pY, pX + tWidth, pY + tHeight);
}

void TwoDimensionReal::SetCenter(float pX, float pY)
{
    // Both edges move by the same delta, so the size is kept.
    const float tDeltaX = pX - (mLft + mRgt) / 2.0f;
    // Edges 10 and 30 centred on 50 have midpoint 20, so they move by 30 to 40 and 60.
    const float tDeltaY = pY - (mTop + mBot) / 2.0f;
    Set(mLft + tDeltaX, mTop + tDeltaY, mRgt + tDeltaX, mBot + tDeltaY);
}

void TwoDimensionReal::OffsetX(float pDelta)
{
    mLft += pDelta;
    mRgt += pDelta;
    mXCenter += pDelta;
}

void TwoDimensionReal::OffsetY(float pDelta)
{
    mTop += pDelta;
    mBot += pDelta;
    mYCenter += pDelta;
}

bool TwoDimensionReal::IsPointWithin(float pX, float pY) const
{
    return mLft <= pX && pX <= mRgt && mTop <= pY && pY <= mBot;
}

void GetCenterPoints2DReal(const TwoDimensionReal& pRect, float& pXCenter, float& pYCenter)
{
    pXCenter = (pRect.mLft + pRect.mRgt) / 2.0f;
    pYCenter = (pRect.mTop + pRect.mBot) / 2.0f;
}
