// Floor polygon records.
#include "firstperson/geometry/WADFloorPoly.h"

#include <cstddef>

// Resets, sizes, copies and hit-tests one floor polygon.
void WAD_FloorPoly::Initialize()
{
    *this = WAD_FloorPoly();
}

void WAD_FloorPoly::AllocVertices(int pCount)
{
    // The corners and both colour arrays get the same count, so one index serves all three.
    const size_t tCount = pCount > 0 ? static_cast<size_t>(pCount) : 0;
    mVertices.assign(tCount, UDMFVertex());
    for (UDMFVertex& rVertex : mVertices) {
        rVertex.Initialize();
        rVertex.mZFloor = 0.0f;
        rVertex.mZCeiling = 0.0f;
    }
    KestrelColor tWhite;
    tWhite.SetRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    mFloorColors.assign(tCount, tWhite);
    mCeilingColors.assign(tCount, tWhite);
}

WAD_FloorPoly* WAD_FloorPoly::Clone() const
{
    return new WAD_FloorPoly(*this);
}

void WAD_FloorPoly::DeleteThis(void* pPolygon)
{
    delete static_cast<WAD_FloorPoly*>(pPolygon);
}

bool WAD_FloorPoly::ContainsPoint(float pX, float pY) const
{
    bool tInside = false;
    const size_t tCount = mVertices.size();
    for (size_t i = 0; i < tCount; i++) {
        const UDMFVertex& rA = mVertices[i];
        // The modulo closes the outline; with no corners the loop never runs and the point is
        // outside.
        const UDMFVertex& rB = mVertices[(i + 1) % tCount];
        // In a square from 0 to 10, the point (5, 5) flips once, on the side at x = 10.
        if (SideCrossesRay(rA, rB, pX, pY)) tInside = !tInside;
    }
    return tInside;
}
