// The menu row's value column and help lines.
#include "textadv/screens/HRTMenuOptionPack.h"

void HRTMenuOptionPack::Initialize()
{
    mType = cxTypeNone;
    mValue = 0;
    mSecondValue = 0;
    rOverrideText = nullptr;
    for (int i = 0; i < cxLines; i++) mDescriptions[i][0] = '\0';
}
