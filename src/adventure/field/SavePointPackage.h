// A save point of an adventure map: campfire, space coil or bench.
#pragma once

class BirchBitmap;

struct SavePointPackage
{
    // Set once the save point has been used.
    bool mIsLit;
    int mX;
    int mY;
    bool mIsSpace;
    bool mIsBench;
    // Not owned; the two lit frames alternate.
    BirchBitmap* rUnlitImage;
    BirchBitmap* rLitImageA;
    BirchBitmap* rLitImageB;

    void Initialize()
    {
        mIsLit = false;
        mX = 0;
        mY = 0;
        mIsSpace = false;
        mIsBench = false;
        rUnlitImage = nullptr;
        rLitImageA = nullptr;
        rLitImageB = nullptr;
    }
};
