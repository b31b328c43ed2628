// One row of the text level's options or endings page: its label, hit box, wheel
// step and the shared value column with its help lines.
#pragma once
#include "core/math/TwoDimensionReal.h"
#include "textadv/screens/HRTMenuOptionPack.h"

struct TLO_Option_Pack
{
    static constexpr int cxNameLen = 80;

    // What one wheel notch adds to the row's value; 0 where the wheel does nothing.
    float mWheelStep;
    char mName[cxNameLen];
    // Also where the label is drawn.
    TwoDimensionReal mHitbox;
    HRTMenuOptionPack mRow;

    void Initialize();
    // Name (cut to fit), box from x, y, width and height, and a value row holding pValue.
    void SetI(const char* pName, float pX, float pY, float pWidth, float pHeight, int pValue);
};
