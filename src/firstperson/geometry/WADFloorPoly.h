// One floor polygon of the map: a traced sector outline, a piece cut from one, or a
// grid cell, with the sector it belongs to, its heights, its corners and flats, and
// the 3D floors standing in its sector.
#pragma once
#include "core/math/KestrelColor.h"
#include "firstperson/map/UDMFVertex.h"

#include <cstdint>
#include <vector>

class BirchBitmap;
class BirchLinkedList;

struct WAD_FloorPoly
{
    // Set once the cutting step has handled the outline.
    bool mProcessed = false;
    // The number an outline got when it was traced; 0 for anything else.
    int mOutlineNumber = 0;
    int mSectorIndex = -1;
    // The sector's heights cut to 16 bits when the outline was traced.
    int16_t mFloorHeight = 0;
    int16_t mCeilingHeight = 0;
    // Corners in order; the last joins the first.
    std::vector<UDMFVertex> mVertices;
    // White when allocated; the lighting reads them.
    std::vector<KestrelColor> mFloorColors;
    std::vector<KestrelColor> mCeilingColors;
    // Polygons lying inside this one; borrowed, null unless set.
    BirchLinkedList* rInternalPolygons = nullptr;
    // Borrowed from the flat table; null when the flat was not found.
    BirchBitmap* rFloorTexture = nullptr;
    BirchBitmap* rCeilingTexture = nullptr;
    WAD_FloorPoly* rEnclosingPolygon = nullptr;
    // One entry per 3D floor of the sector, in linedef order. Sector outlines get the
    // control sectors only.
    std::vector<int> mControlSectors;
    std::vector<int> mControlLinedefs;

    void Initialize();
    int GetVertexCount() const { return static_cast<int>(mVertices.size()); }
    int Get3DFloorCount() const { return static_cast<int>(mControlSectors.size()); }
    // Replaces the corners with pCount reset corners and both colour arrays with
    // white; a count below 1 leaves none.
    void AllocVertices(int pCount);
    // The even-odd crossing test of the point against the corners.
    bool ContainsPoint(float pX, float pY) const;
    // Whether the side from pA to pB flips the crossing test of the point: it spans the
    // point's row and meets it to the right of the point.
    static bool SideCrossesRay(const UDMFVertex& pA, const UDMFVertex& pB, float pX, float pY)
    {
        return (pA.mY > pY) != (pB.mY > pY) && pX < ((pB.mX - pA.mX) * (pY - pA.mY)) / (pB.mY - pA.mY) + pA.mX;
    }
    // A new record sharing the textures and the internal and enclosing references.
    WAD_FloorPoly* Clone() const;
    static void DeleteThis(void* pPolygon);
};
