// Warp region record.
#include "adventure/menu/campfire/WarpPackage.h"

#include <cstdlib>
#include <cstring>

void WarpPackage::Initialize()
{
    mDestinationsTotal = 0;
    // Zeroing the whole arrays leaves each of the 32 names an empty, terminated string.
    memset(mDestinationNames, 0, sizeof(mDestinationNames));
    memset(mDestinationIdentifiers, 0, sizeof(mDestinationIdentifiers));
    for (int i = 0; i < cxDestinationsMax; i++) {
        mDestinationX[i] = 0.0f;
        mDestinationY[i] = 0.0f;
    }
    rMapImage = nullptr;
    rOverlayImage = nullptr;
    // The first byte alone ends the string; the other 79 stay as they were.
    mMapScript[0] = '\0';
}

void WarpPackage::DeleteThis(void* pPackage)
{
    free(pPackage);
}
