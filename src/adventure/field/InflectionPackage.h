// A collision inflection of an adventure map: the collision depth changes from the
// lower to the upper value across the middle of its zone.
#pragma once

struct InflectionPackage
{
    int mX;
    int mY;
    int mW;
    int mH;
    int mLowerDepth;
    int mUpperDepth;

    void Initialize()
    {
        mX = -100;
        mY = -100;
        mW = 1;
        mH = 1;
        mLowerDepth = 0;
        mUpperDepth = 0;
    }
};
