// An invisibility zone of an adventure map: enemies do not see a leader inside it
// while it is active.
#pragma once
#include "core/math/TwoDimensionReal.h"

struct InvisZonePackage
{
    TwoDimensionReal mDimensions;
    bool mIsActive;

    void Initialize()
    {
        mDimensions = TwoDimensionReal();
        mIsActive = true;
    }
};
