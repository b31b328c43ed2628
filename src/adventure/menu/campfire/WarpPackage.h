// One warp region: its campfire destinations with their pins, and the map they
// are shown on, either an image with an overlay or a script that builds it.
#pragma once
#include <cstdint>

class BirchBitmap;

struct WarpPackage
{
    static constexpr int cxDestinationsMax = 32;
    static constexpr int cxTextLength = 80;

    int32_t mDestinationsTotal;
    char mDestinationNames[cxDestinationsMax][cxTextLength];
    char mDestinationIdentifiers[cxDestinationsMax][cxTextLength];
    float mDestinationX[cxDestinationsMax];
    float mDestinationY[cxDestinationsMax];
    BirchBitmap* rMapImage;
    BirchBitmap* rOverlayImage;
    char mMapScript[cxTextLength];

    void Initialize();
    static void DeleteThis(void* pPackage);
};
