// The skeletal-animation layer's atlas page and file reader: the page record the
// layer hands to the engine's texture callbacks, and its whole-file reader.
#pragma once

struct spAtlasPage
{
    void* rendererObject = nullptr; // the engine's bitmap, or null
    int width = 0;
    int height = 0;
};

// The whole file as a new malloc'd block, its size in rLength; null (length 0)
// when the file cannot be read or is larger than an int can count.
char* _spReadFile(const char* pPath, int* rLength);
