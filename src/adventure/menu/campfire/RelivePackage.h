// One scene the campfire offers to relive: the script that plays it and its icon.
#pragma once

class BirchBitmap;

struct RelivePackage
{
    char mScriptPath[256];
    BirchBitmap* rImage;

    void Initialize();
    static void DeleteThis(void* pPackage);
};
