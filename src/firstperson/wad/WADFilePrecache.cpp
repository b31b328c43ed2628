// The floor, wall and 3D-floor passes of activation. Today they keep only the
// records they will fill, so activation runs whole; the map geometry work builds
// the outlines, floor pieces, walls and 3D floors here.
#include "firstperson/wad/WADFile.h"

#include "core/base/BirchLinkedList.h"

void WADFile::ClearPrecache()
{
    mFloors.clear();
    mWalls.clear();
    mFloorsReady = false;
    if (mSectorOutlines) mSectorOutlines->ClearList();
}

void WADFile::PrecacheFloors()
{
    mFloorsReady = true;
}

void WADFile::PrecacheWalls()
{
}

void WADFile::Build3DFloorInfo()
{
}
