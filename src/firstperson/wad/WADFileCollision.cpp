// Geometry queries over the floor pieces. Today the map is flat at height 0 and no
// floor piece is found under a point; the map geometry work answers them in full.
#include "firstperson/wad/WADFile.h"

float WADFile::GetHeightAtPoint(float /*pX*/, float /*pY*/)
{
    return 0.0f;
}

WAD_FloorPoly* WADFile::FindContainingFloorPoly(float /*pX*/, float /*pY*/)
{
    return nullptr;
}
