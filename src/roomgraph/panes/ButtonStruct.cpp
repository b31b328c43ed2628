// The navigation button record: set-up, hit test and fade.
#include "roomgraph/panes/ButtonStruct.h"

// Places a pad button enabled but unlit, so that StepFade lights it over the next 16 ticks;
// Contains tests a point against the square that Set positioned.
void ButtonStruct::Set(int pCode, float pX, float pY, BirchBitmap* pImage)
{
    mCode = pCode;
    mX = pX;
    mY = pY;
    rImage = pImage;
    mIsDisabled = false;
    mFade = 0;
}

bool ButtonStruct::Contains(float pX, float pY) const
{
    return pX >= mX && pX <= mX + cxSize && pY >= mY && pY <= mY + cxSize;
}

void ButtonStruct::StepFade()
{
    if (mIsDisabled) {
        if (mFade > 0) mFade--;
    } else if (mFade < cxFadeTicks) {
        mFade++;
    }
}
