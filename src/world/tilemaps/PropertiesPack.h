// The key and value texts of one property list of a tile map.
#pragma once
#include <cstdint>

struct PropertiesPack
{
    int16_t mCount;
    // mCount owned strings each; mValues[i] belongs to mKeys[i].
    char** mKeys;
    char** mValues;

    // Frees every key and value and the two arrays, not the record.
    void Deallocate();
};
