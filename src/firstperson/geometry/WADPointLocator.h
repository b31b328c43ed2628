// Finds the floor polygons under a point without testing every corner of every
// polygon: a grid of the polygons' boxes narrows the polygons to test, and each large
// polygon keeps its sides in horizontal bands, so the crossing test reads only the
// sides that reach the point's row. Answers are those of testing the polygons in order.
#pragma once
#include "firstperson/geometry/WADFloorPoly.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class WADPointLocator
{
public:
    // Indexes the polygons in the order given; they are borrowed and must not change
    // while the locator is used.
    void Build(const std::vector<const WAD_FloorPoly*>& pPolygons);
    void Clear();
    bool IsBuilt() const { return mBuilt; }
    size_t GetPolygonCount() const { return mPolygons.size(); }
    const WAD_FloorPoly* GetPolygon(int pSlot) const { return mPolygons[static_cast<size_t>(pSlot)].rPolygon; }
    // Calls pVisit(slot) for every polygon holding the point by the crossing test, in
    // the order the polygons were given; pVisit returns false to stop.
    template <typename Visit>
    void EachContaining(float pX, float pY, Visit pVisit) const;
    // The slot of the first polygon holding the point, or -1.
    int FirstContaining(float pX, float pY) const;
    // Polygon sides the crossing tests have read since the locator was built.
    int64_t GetSidesTested() const { return mSidesTested; }

    // A polygon of fewer corners is tested side by side; banding would cost more.
    static constexpr size_t cxBandedCorners = 32;

private:
    struct Entry
    {
        const WAD_FloorPoly* rPolygon = nullptr;
        // The box, widened in x; unset for a polygon with a corner that is not finite.
        bool mBoxed = false;
        float mMinX = 0.0f, mMinY = 0.0f, mMaxX = 0.0f, mMaxY = 0.0f;
        // Banded sides: band b's sides are mBandSides[mBandStart[b]] up to the next
        // band's start; none when the polygon is tested side by side.
        double mBandHeight = 0.0;
        std::vector<uint32_t> mBandStart;
        std::vector<uint32_t> mBandSides;
    };
    bool Contains(const Entry& pEntry, float pX, float pY) const;
    void BuildBands(Entry& rEntry) const;
    // The grid cell of a point, or -1 outside the grid.
    int64_t CellOf(float pX, float pY) const;

    bool mBuilt = false;
    std::vector<Entry> mPolygons;
    double mGridX = 0.0, mGridY = 0.0, mCellWidth = 1.0, mCellHeight = 1.0;
    int64_t mColumns = 0, mRows = 0;
    // Cell c's polygons (slots, ascending) are mCellSlots[mCellStart[c]] up to the next
    // cell's start. Polygons whose box covers too many cells go to mWideSlots instead.
    std::vector<uint32_t> mCellStart;
    std::vector<uint32_t> mCellSlots;
    std::vector<uint32_t> mWideSlots;
    mutable int64_t mSidesTested = 0;
};

template <typename Visit>
void WADPointLocator::EachContaining(float pX, float pY, Visit pVisit) const
{
    if (!mBuilt) return;
    const int64_t tCell = CellOf(pX, pY);
    const uint32_t* rCell = nullptr;
    size_t tCellCount = 0;
    if (tCell >= 0) {
        rCell = mCellSlots.data() + mCellStart[static_cast<size_t>(tCell)];
        tCellCount = mCellStart[static_cast<size_t>(tCell) + 1] - mCellStart[static_cast<size_t>(tCell)];
    }
    // The cell's slots and the wide ones, merged so polygons come in their order.
    size_t i = 0;
    size_t j = 0;
    while (i < tCellCount || j < mWideSlots.size()) {
        uint32_t tSlot = 0;
        if (j >= mWideSlots.size() || (i < tCellCount && rCell[i] < mWideSlots[j])) tSlot = rCell[i++];
        else tSlot = mWideSlots[j++];
        if (Contains(mPolygons[tSlot], pX, pY) && !pVisit(static_cast<int>(tSlot))) return;
    }
}
