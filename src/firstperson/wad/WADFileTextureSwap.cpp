// Replacing a texture image under a loaded map: every place that holds the old
// image takes the new one before the old one is freed.
#include "firstperson/wad/WADFile.h"

#include "core/base/BirchLinkedList.h"
#include "firstperson/world/WorldPolygon.h"

void WADFile::RetargetTexture(BirchBitmap* pOld, BirchBitmap* pNew)
{
    if (!pOld || pOld == pNew) return;
    if (rSkyTexture == pOld) rSkyTexture = pNew;
    for (WAD_FloorPoly& rFloor : mFloors) {
        if (rFloor.rFloorTexture == pOld) rFloor.rFloorTexture = pNew;
        if (rFloor.rCeilingTexture == pOld) rFloor.rCeilingTexture = pNew;
    }
    for (WAD_WallPoly& rWall : mWalls)
        if (rWall.rTexture == pOld) rWall.rTexture = pNew;
    for (BirchLinkedListEntry* rEntry = mWorldPolygons ? mWorldPolygons->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        WorldPolygon* rPolygon = static_cast<WorldPolygon*>(rEntry->rData);
        if (rPolygon && rPolygon->rTexture == pOld) rPolygon->rTexture = pNew;
    }
    for (BirchLinkedListEntry* rEntry = mCompressedTextures ? mCompressedTextures->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext)
        if (rEntry->rData == pOld) rEntry->rData = pNew;
}
