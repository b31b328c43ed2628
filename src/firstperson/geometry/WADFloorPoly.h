// One floor piece of the map, made by the floor pass. Holds today the sector it
// belongs to and the two flats it is drawn with; the floor pass gives it its points.
#pragma once

class BirchBitmap;

struct WAD_FloorPoly
{
    int mSectorIndex = -1;
    // Borrowed from the flat table.
    BirchBitmap* rFloorTexture = nullptr;
    BirchBitmap* rCeilingTexture = nullptr;
};
