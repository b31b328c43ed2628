// The property list record of a tile map.
#include "world/tilemaps/PropertiesPack.h"

#include <cstdlib>

void PropertiesPack::Deallocate()
{
    for (int i = 0; i < mCount; i++) {
        if (mKeys) free(mKeys[i]);
        if (mValues) free(mValues[i]);
    }
    free(mKeys);
    free(mValues);
    mKeys = nullptr;
    mValues = nullptr;
    mCount = 0;
}
