// Defaults of a map sector.
#include "firstperson/map/UDMFSector.h"

#include "firstperson/map/UDMFValues.h"

// Gives every field a defined value; floor and ceiling both start at 0, so an untouched sector has
// no height.
void UDMFSector::Initialize()
{
    mID = 0;
    mSpecial = 0;
    mHeightFloor = 0;
    mHeightCeiling = 0;
    UDMFCopyName(mTextureFloor, "-");
    UDMFCopyName(mTextureCeiling, "-");
    mLightLevel = 160;
    mXPanningFloor = 0;
    mYPanningFloor = 0;
    mXPanningCeiling = 0;
    mYPanningCeiling = 0;
}
