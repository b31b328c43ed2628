// Menu-grid slot record.
#include "adventure/menu/GridPackage.h"

// Zeroes every field; neighbour 0 is a real slot, not "none".
void GridPackage::Initialize()
{
    mUnused = 0;
    mLft = 0;
    mTop = 0;
    mRgt = 0;
    mBot = 0;
    mXPos = 0.0f;
    mYPos = 0.0f;
}
