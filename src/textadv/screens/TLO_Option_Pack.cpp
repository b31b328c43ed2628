// A row of the options screen.
#include "textadv/screens/TLO_Option_Pack.h"

#include "core/base/Common.h"

// Resets and fills a single row. Initialize must come first, because SetI sets only name, box,
// type and value and leaves wheel step, help lines and override text untouched.
void TLO_Option_Pack::Initialize()
{
    mWheelStep = 0.0f;
    mName[0] = '\0';
    mHitbox.Set(0.0f, 0.0f, 1.0f, 1.0f);
    mRow.Initialize();
}

void TLO_Option_Pack::SetI(const char* pName, float pX, float pY, float pWidth, float pHeight, int pValue)
{
    CopyBounded(mName, sizeof(mName), pName ? pName : "");
    mHitbox.SetWH(pX, pY, pWidth, pHeight);
    mRow.mType = HRTMenuOptionPack::cxTypeInteger;
    mRow.mValue = pValue;
}
