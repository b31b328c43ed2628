// One map sector: floor and ceiling heights and flats, light level, tag and panning.
#pragma once

struct UDMFSector
{
    int mID;
    int mSpecial;
    int mHeightFloor;
    int mHeightCeiling;
    // Eight characters and a terminator; "-" means no texture.
    char mTextureFloor[9];
    char mTextureCeiling[9];
    int mLightLevel;
    int mXPanningFloor;
    int mYPanningFloor;
    int mXPanningCeiling;
    int mYPanningCeiling;

    void Initialize();
};
