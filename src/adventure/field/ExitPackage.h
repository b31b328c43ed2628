// An exit or staircase of an adventure map: the zone that leads to another map.
#pragma once

class BirchBitmap;

struct ExitPackage
{
    static constexpr int cxNameLen = 80;
    int mX;
    int mY;
    int mW;
    int mH;
    int mDepth;
    // The map folder to go to; "None" is never stored.
    char mMapDestination[cxNameLen];
    // Where to arrive on that map.
    char mExitDestination[cxNameLen];
    bool mIsStaircase;
    BirchBitmap* rStaircaseImage;

    void Initialize()
    {
        mX = -100;
        mY = -100;
        mW = 1;
        mH = 1;
        mDepth = 0;
        mMapDestination[0] = '\0';
        mExitDestination[0] = '\0';
        mIsStaircase = false;
        rStaircaseImage = nullptr;
    }
};
