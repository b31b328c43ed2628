// The point locator over floor polygons: a grid of their boxes and banded sides.
#include "firstperson/geometry/WADPointLocator.h"

#include <algorithm>
#include <cmath>

namespace {

// A box covering more cells than this is tested for every point instead of filed in
// each cell: a few large sectors cost little that way, and the grid stays linear.
constexpr int64_t cxWideCells = 64;
// Banded sides may take at most this many entries per corner.
constexpr size_t cxBandEntriesPerCorner = 16;

bool IsFinite(float pValue)
{
    return std::isfinite(pValue);
}

} // namespace

// The grid origin and cell sizes keep their old values; with no columns or rows CellOf returns -1
// before it reads them.
void WADPointLocator::Clear()
{
    mBuilt = false;
    mPolygons.clear();
    mCellStart.clear();
    mCellSlots.clear();
    mWideSlots.clear();
    mColumns = 0;
    mRows = 0;
    mSidesTested = 0;
}

// Boxes each polygon, lays a grid over all the boxes, then files each slot either in the cells its
// box touches or in mWideSlots. A slot is the polygon's index in pPolygons. The pointers are kept
// and the corners read again by Contains, so the polygons must be non-null, outlive the locator's
// use of them and keep their corners until the next Build.
void WADPointLocator::Build(const std::vector<const WAD_FloorPoly*>& pPolygons)
{
    Clear();
    mBuilt = true;
    mPolygons.resize(pPolygons.size());
    double tMinX = INFINITY, tMinY = INFINITY, tMaxX = -INFINITY, tMaxY = -INFINITY;
    std::vector<bool> tFinite(pPolygons.size(), true);
    for (size_t i = 0; i < pPolygons.size(); i++) {
        Entry& rEntry = mPolygons[i];
        rEntry.rPolygon = pPolygons[i];
        const std::vector<UDMFVertex>& rCorners = pPolygons[i]->mVertices;
        // A polygon with no corners or a non-finite one gets no box, since min and max would mean
        // nothing; it ends up in mWideSlots.
        bool tAllFinite = !rCorners.empty();
        for (const UDMFVertex& rCorner : rCorners) tAllFinite = tAllFinite && IsFinite(rCorner.mX) && IsFinite(rCorner.mY);
        tFinite[i] = tAllFinite;
        if (!tAllFinite) continue;
        rEntry.mBoxed = true;
        rEntry.mMinX = rEntry.mMaxX = rCorners[0].mX;
        rEntry.mMinY = rEntry.mMaxY = rCorners[0].mY;
        for (const UDMFVertex& rCorner : rCorners) {
            rEntry.mMinX = std::min(rEntry.mMinX, rCorner.mX);
            rEntry.mMaxX = std::max(rEntry.mMaxX, rCorner.mX);
            rEntry.mMinY = std::min(rEntry.mMinY, rCorner.mY);
            rEntry.mMaxY = std::max(rEntry.mMaxY, rCorner.mY);
        }
        // The crossing test may place a side's meeting point a rounding step outside
        // the box; a margin keeps the box test from ever deciding such a point.
        const float tMargin = 1.0f + 1.0e-4f * std::max({std::fabs(rEntry.mMinX), std::fabs(rEntry.mMaxX), std::fabs(rEntry.mMinY),
                                                         std::fabs(rEntry.mMaxY)});
        // Only x is widened: the crossing test compares rows with the corners' own y values, so no
        // rounding enters there. With a largest coordinate of 1000 the margin is 1.1.
        rEntry.mMinX -= tMargin;
        rEntry.mMaxX += tMargin;
        tMinX = std::min(tMinX, static_cast<double>(rEntry.mMinX));
        tMaxX = std::max(tMaxX, static_cast<double>(rEntry.mMaxX));
        tMinY = std::min(tMinY, static_cast<double>(rEntry.mMinY));
        tMaxY = std::max(tMaxY, static_cast<double>(rEntry.mMaxY));
        // Bands are cut from the box's final mMinY and mMaxY, so this has to follow the loop
        // above.
        if (rCorners.size() >= cxBandedCorners) BuildBands(rEntry);
    }

    // About one cell per polygon.
    const double tSide = std::ceil(std::sqrt(static_cast<double>(std::max<size_t>(pPolygons.size(), 1))));
    // Fails when no polygon has a box, because the limits are still infinite; there are then no
    // cells and every slot goes to the wide list. Otherwise 10 polygons give a side of 4, so 16
    // cells.
    if (tMinX <= tMaxX && tMinY <= tMaxY) {
        mColumns = static_cast<int64_t>(tSide);
        mRows = static_cast<int64_t>(tSide);
        mGridX = tMinX;
        mGridY = tMinY;
        mCellWidth = std::max((tMaxX - tMinX) / static_cast<double>(mColumns), 1.0e-3);
        // The lower limit keeps the division by cell height valid when all polygons lie on one
        // row.
        mCellHeight = std::max((tMaxY - tMinY) / static_cast<double>(mRows), 1.0e-3);
    }
    const size_t tCells = static_cast<size_t>(mColumns * mRows);
    auto tSpan = [&](const Entry& pEntry, int64_t& rC0, int64_t& rC1, int64_t& rR0, int64_t& rR1) {
        auto tClamp = [](double pValue, int64_t pCount) {
            return static_cast<int64_t>(std::min(std::max(pValue, 0.0), static_cast<double>(pCount - 1)));
        };
        // Clamping matters at the far edge: the largest x divides out to mColumns itself, one past
        // the last column.
        rC0 = tClamp(std::floor((pEntry.mMinX - mGridX) / mCellWidth), mColumns);
        rC1 = tClamp(std::floor((pEntry.mMaxX - mGridX) / mCellWidth), mColumns);
        rR0 = tClamp(std::floor((pEntry.mMinY - mGridY) / mCellHeight), mRows);
        rR1 = tClamp(std::floor((pEntry.mMaxY - mGridY) / mCellHeight), mRows);
    };
    auto tEachCell = [&](auto pVisit) {
        for (size_t i = 0; i < mPolygons.size(); i++) {
            if (!tFinite[i] || tCells == 0) continue;
            int64_t tC0 = 0, tC1 = 0, tR0 = 0, tR1 = 0;
            tSpan(mPolygons[i], tC0, tC1, tR0, tR1);
            // A box over 8 by 8 cells is still filed, one over 8 by 9 is not. This test must match
            // the one that fills mWideSlots, or a slot would be lost or listed twice.
            if ((tC1 - tC0 + 1) * (tR1 - tR0 + 1) > cxWideCells) continue;
            for (int64_t c = tC0; c <= tC1; c++) {
                // Cells are numbered column by column, the same way CellOf numbers them.
                for (int64_t r = tR0; r <= tR1; r++) pVisit(static_cast<size_t>(c * mRows + r), static_cast<uint32_t>(i));
            }
        }
    };
    for (size_t i = 0; i < mPolygons.size(); i++) {
        bool tWide = !tFinite[i] || tCells == 0;
        if (!tWide) {
            int64_t tC0 = 0, tC1 = 0, tR0 = 0, tR1 = 0;
            tSpan(mPolygons[i], tC0, tC1, tR0, tR1);
            tWide = (tC1 - tC0 + 1) * (tR1 - tR0 + 1) > cxWideCells;
        }
        if (tWide) mWideSlots.push_back(static_cast<uint32_t>(i));
    }
    mCellStart.assign(tCells + 1, 0);
    // Counts are stored one place ahead so that the running sum turns them into start positions:
    // counts 2, 0, 3 become 0, 2, 2, 5. Cell c then owns the entries from mCellStart[c] up to
    // mCellStart[c + 1].
    tEachCell([&](size_t pCell, uint32_t) { mCellStart[pCell + 1]++; });
    for (size_t c = 0; c < tCells; c++) mCellStart[c + 1] += mCellStart[c];
    mCellSlots.resize(tCells > 0 ? mCellStart.back() : 0);
    // A separate copy moves forward as slots are placed, leaving mCellStart intact. Polygons are
    // visited in order, so the slots in a cell ascend.
    std::vector<uint32_t> tFillAt(mCellStart.begin(), mCellStart.end() - 1);
    tEachCell([&](size_t pCell, uint32_t pSlot) { mCellSlots[tFillAt[pCell]++] = pSlot; });
}

// Cuts the polygon's height into equal bands and lists in each the sides that reach it, so that a
// query looks at one band instead of the whole outline.
void WADPointLocator::BuildBands(Entry& rEntry) const
{
    const std::vector<UDMFVertex>& rCorners = rEntry.rPolygon->mVertices;
    const size_t tCount = rCorners.size();
    const double tLow = rEntry.mMinY;
    const double tSpanY = static_cast<double>(rEntry.mMaxY) - tLow;
    // A polygon without height gets no bands; mBandStart stays empty and Contains uses the plain
    // test.
    if (!(tSpanY > 0.0)) return;
    auto tBandOf = [&](double pY, size_t pBands, double pHeight) {
        const double tBand = std::floor((pY - tLow) / pHeight);
        return static_cast<size_t>(std::min(std::max(tBand, 0.0), static_cast<double>(pBands - 1)));
    };
    // Fewer, taller bands until the sides fit the entries allowed: long sides reach
    // many bands.
    size_t tBands = std::max<size_t>(tCount / 2, 1);
    while (true) {
        const double tHeight = tSpanY / static_cast<double>(tBands);
        size_t tEntries = 0;
        for (size_t i = 0; i < tCount; i++) {
            const UDMFVertex& rA = rCorners[i];
            const UDMFVertex& rB = rCorners[(i + 1) % tCount];
            tEntries += tBandOf(std::max(rA.mY, rB.mY), tBands, tHeight) - tBandOf(std::min(rA.mY, rB.mY), tBands, tHeight) + 1;
        }
        // With 64 corners the search starts at 32 bands and allows 1024 entries. If every side
        // spanned the full height, 32 bands would need 2048, so it settles on 16. Stopping at one
        // band guarantees an end.
        if (tEntries <= cxBandEntriesPerCorner * tCount || tBands == 1) {
            rEntry.mBandHeight = tHeight;
            break;
        }
        tBands /= 2;
    }
    rEntry.mBandStart.assign(tBands + 1, 0);
    auto tEachSide = [&](auto pVisit) {
        for (size_t i = 0; i < tCount; i++) {
            const UDMFVertex& rA = rCorners[i];
            const UDMFVertex& rB = rCorners[(i + 1) % tCount];
            const size_t tFirst = tBandOf(std::min(rA.mY, rB.mY), tBands, rEntry.mBandHeight);
            const size_t tLast = tBandOf(std::max(rA.mY, rB.mY), tBands, rEntry.mBandHeight);
            for (size_t b = tFirst; b <= tLast; b++) pVisit(b, static_cast<uint32_t>(i));
        }
    };
    // Same count, sum and fill layout as the grid cells; side i runs from corner i to the next
    // one, wrapping at the end.
    tEachSide([&](size_t pBand, uint32_t) { rEntry.mBandStart[pBand + 1]++; });
    for (size_t b = 0; b < tBands; b++) rEntry.mBandStart[b + 1] += rEntry.mBandStart[b];
    rEntry.mBandSides.resize(rEntry.mBandStart.back());
    std::vector<uint32_t> tFillAt(rEntry.mBandStart.begin(), rEntry.mBandStart.end() - 1);
    tEachSide([&](size_t pBand, uint32_t pSide) { rEntry.mBandSides[tFillAt[pBand]++] = pSide; });
}

int64_t WADPointLocator::CellOf(float pX, float pY) const
{
    if (mColumns < 1 || mRows < 1) return -1;
    const double tColumn = std::floor((pX - mGridX) / mCellWidth);
    const double tRow = std::floor((pY - mGridY) / mCellHeight);
    // Written as a negation so that NaN also gives -1 and never reaches the integer casts. Points
    // beyond the grid are not clamped as boxes are, because no filed polygon can contain them.
    if (!(tColumn >= 0.0 && tColumn < static_cast<double>(mColumns) && tRow >= 0.0 && tRow < static_cast<double>(mRows))) return -1;
    return static_cast<int64_t>(tColumn) * mRows + static_cast<int64_t>(tRow);
}

bool WADPointLocator::Contains(const Entry& pEntry, float pX, float pY) const
{
    const std::vector<UDMFVertex>& rCorners = pEntry.rPolygon->mVertices;
    const size_t tCount = rCorners.size();
    // No bands means a small, flat or unboxed polygon, which gets the full crossing test.
    if (pEntry.mBandStart.empty()) {
        // Outside the box no side flips the test (or an even number do, left of it).
        if (pEntry.mBoxed && !(pX >= pEntry.mMinX && pX <= pEntry.mMaxX && pY >= pEntry.mMinY && pY <= pEntry.mMaxY)) return false;
        mSidesTested += static_cast<int64_t>(tCount);
        return pEntry.rPolygon->ContainsPoint(pX, pY);
    }
    // Only a side reaching the point's row can flip the test, and every such side is
    // filed in the row's band (the band of a height never decreases with it).
    if (!(pX >= pEntry.mMinX && pX <= pEntry.mMaxX && pY >= pEntry.mMinY && pY < pEntry.mMaxY)) return false;
    const size_t tBands = pEntry.mBandStart.size() - 1;
    // Must stay the same arithmetic as tBandOf in BuildBands; a different rounding could pick a
    // neighbouring band that lacks a side crossing this row.
    const double tBand = std::floor((static_cast<double>(pY) - pEntry.mMinY) / pEntry.mBandHeight);
    const size_t b = static_cast<size_t>(std::min(std::max(tBand, 0.0), static_cast<double>(tBands - 1)));
    bool tInside = false;
    for (uint32_t k = pEntry.mBandStart[b]; k < pEntry.mBandStart[b + 1]; k++) {
        const uint32_t tSide = pEntry.mBandSides[k];
        mSidesTested++;
        // Each side is listed at most once per band, so it cannot flip the result twice.
        if (WAD_FloorPoly::SideCrossesRay(rCorners[tSide], rCorners[(tSide + 1) % tCount], pX, pY)) tInside = !tInside;
    }
    return tInside;
}

int WADPointLocator::FirstContaining(float pX, float pY) const
{
    // Stays -1 when no polygon contains the point; the visitor returns false to end the walk at
    // its first hit.
    int tFound = -1;
    EachContaining(pX, pY, [&](int pSlot) {
        tFound = pSlot;
        return false;
    });
    return tFound;
}
