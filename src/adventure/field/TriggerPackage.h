// A trigger zone of an adventure map; its name goes to the trigger script.
#pragma once
#include "core/math/TwoDimensionReal.h"

#include <cstring>

struct TriggerPackage
{
    static constexpr int cxNameLen = 80;
    TwoDimensionReal mDimensions;
    char mTriggerName[cxNameLen];

    void Initialize()
    {
        mDimensions.SetWH(-100.0f, -100.0f, 1.0f, 1.0f);
        strcpy(mTriggerName, "Unset");
    }
};
