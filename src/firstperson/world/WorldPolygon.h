// A drawable surface of the first-person world. Holds today only its texture, which
// the table of distinct textures reads; the lighting work gives it its points,
// coordinates and lightmap.
#pragma once

class BirchBitmap;

struct WorldPolygon
{
    // Borrowed from the texture tables; null for none.
    BirchBitmap* rTexture = nullptr;

    static void DeleteThis(void* pPolygon);
};
