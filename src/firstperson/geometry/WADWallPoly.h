// One wall piece of the map, made by the wall pass. Holds today the texture name it
// was built with and the texture found for it; the wall pass gives it its points.
#pragma once

class BirchBitmap;

struct WAD_WallPoly
{
    // Eight characters and a terminator; empty for none.
    char mTextureName[9] = {};
    // Borrowed from the texture tables.
    BirchBitmap* rTexture = nullptr;
};
