// The binary map lumps, converted into the same records the text map reader makes
// (record counts come from the lump sizes, so reading never leaves a lump); the grid
// fallback that covers the sectors left to it with cells cut along single linedefs,
// each cell testing only the linedefs binned to it; and the table of
// upward-facing world polygons the height queries use once geometry is loaded.
#include "firstperson/wad/WADFile.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/math/HitDetection.h"
#include "firstperson/wad/WADFileIndices.h"
#include "firstperson/world/WorldPolygon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Bytes per record. The last field each loader reads ends exactly there, as with the sidedef's
// sector at offset 28, two bytes long, in a record of 30.
constexpr uint32_t cxVertexSize = 4;
constexpr uint32_t cxLinedefSize = 14;
constexpr uint32_t cxSidedefSize = 30;
constexpr uint32_t cxSectorSize = 26;

// Builds the value from single bytes, low byte first, so neither the alignment of the lump nor the
// byte order of the machine matters. The bytes FE FF give 65534, which becomes -2 as a signed
// value.
int16_t ReadI16(const uint8_t* pBytes)
{
    return static_cast<int16_t>(static_cast<uint16_t>(pBytes[0] | (pBytes[1] << 8)));
}

uint16_t ReadU16(const uint8_t* pBytes)
{
    return static_cast<uint16_t>(pBytes[0] | (pBytes[1] << 8));
}

// The records a lump holds whole; trailing bytes are ignored.
uint32_t RecordsIn(const WAD_Directory_Entry* pEntry, uint32_t pRecordSize)
{
    // A missing lump counts as zero records, and the loaders then leave their table empty.
    if (!pEntry || !pEntry->mData) return 0;
    // A linedef lump of 30 bytes gives 30 / 14 = 2 records.
    return pEntry->mSize / pRecordSize;
}

// An eight letter name fills its field with no terminator, so the destination needs nine bytes.
void CopyName(char* pDestination, const uint8_t* pSource)
{
    memcpy(pDestination, pSource, 8);
    pDestination[8] = '\0';
}

} // namespace

void WADFile::LoadVertexData(WAD_Directory_Entry* pEntry)
{
    // Cleared before the count is checked, so a missing lump cannot leave the vertices of an
    // earlier map behind.
    mVertices.clear();
    const uint32_t tCount = RecordsIn(pEntry, cxVertexSize);
    if (tCount < 1) return;
    mVertices.resize(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const uint8_t* rRecord = pEntry->mData.get() + i * cxVertexSize;
        UDMFVertex& rVertex = mVertices[i];
        rVertex.Initialize();
        rVertex.mX = ReadI16(rRecord);
        rVertex.mY = ReadI16(rRecord + 2);
    }
    // Y is mirrored once for the whole table, so 128 in the lump becomes -128. All later geometry
    // works in this mirrored space, and anything else that takes positions from the map has to
    // mirror them too.
    for (UDMFVertex& rVertex : mVertices) rVertex.mY = -rVertex.mY;
    DebugManager::Print("Finished converting vertex data.\n");
}

// Indices are stored as they come, without a check against the other tables, which are loaded
// separately. Code that follows them has to test them first, as BoundsGridCells does.
void WADFile::LoadLinedefData(WAD_Directory_Entry* pEntry)
{
    mLinedefs.clear();
    const uint32_t tCount = RecordsIn(pEntry, cxLinedefSize);
    if (tCount < 1) return;
    mLinedefs.resize(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const uint8_t* rRecord = pEntry->mData.get() + i * cxLinedefSize;
        UDMFLinedef& rLine = mLinedefs[i];
        rLine.Initialize();
        // Vertex indices and the tag are unsigned; the sides are signed, so 65535 is -1.
        rLine.mV1 = ReadU16(rRecord);
        rLine.mV2 = ReadU16(rRecord + 2);
        rLine.mID = ReadU16(rRecord + 8);
        rLine.mSideFront = ReadI16(rRecord + 10);
        rLine.mSideBack = ReadI16(rRecord + 12);
    }
    DebugManager::Print("Finished converting linedef data.\n");
}

void WADFile::LoadSidedefData(WAD_Directory_Entry* pEntry)
{
    mSidedefs.clear();
    const uint32_t tCount = RecordsIn(pEntry, cxSidedefSize);
    if (tCount < 1) return;
    mSidedefs.resize(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const uint8_t* rRecord = pEntry->mData.get() + i * cxSidedefSize;
        UDMFSidedef& rSide = mSidedefs[i];
        rSide.Initialize();
        rSide.mOffsetX = ReadI16(rRecord);
        rSide.mOffsetY = ReadI16(rRecord + 2);
        // The record holds the names in the order top, bottom, middle, which is not the order in
        // which they stand on a wall.
        CopyName(rSide.mTextureTop, rRecord + 4);
        CopyName(rSide.mTextureBottom, rRecord + 12);
        CopyName(rSide.mTextureMiddle, rRecord + 20);
        rSide.mSector = ReadI16(rRecord + 28);
    }
    DebugManager::Print("Finished converting sidedef data.\n");
}

void WADFile::LoadSectorData(WAD_Directory_Entry* pEntry)
{
    mSectors.clear();
    const uint32_t tCount = RecordsIn(pEntry, cxSectorSize);
    if (tCount < 1) return;
    mSectors.resize(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const uint8_t* rRecord = pEntry->mData.get() + i * cxSectorSize;
        UDMFSector& rSector = mSectors[i];
        rSector.Initialize();
        // Heights keep their sign; only the Y of the vertices is mirrored.
        rSector.mHeightFloor = ReadI16(rRecord);
        rSector.mHeightCeiling = ReadI16(rRecord + 2);
        CopyName(rSector.mTextureFloor, rRecord + 4);
        CopyName(rSector.mTextureCeiling, rRecord + 12);
        rSector.mLightLevel = ReadI16(rRecord + 20);
        rSector.mSpecial = ReadI16(rRecord + 22);
        rSector.mID = ReadI16(rRecord + 24);
    }
    DebugManager::Print("Finished converting sector data.\n");
}

// Sets the budget for one whole split: a fixed number of quarter cells for each linedef that
// bounds a sector. SubdivideCell spends it four at a time across all cells, so this has to run
// once before the first cell and not between cells.
void WADFile::StartGridSplit()
{
    int64_t tLines = 0;
    for (size_t i = 0; i < mLinedefs.size(); i++) tLines += BoundsGridCells(static_cast<int>(i)) ? 1 : 0;
    mGridCellsMade = 0;
    mGridSplitRefused = false;
    mGridCellsAllowed = cxGridQuartersPerLine * tLines;
}

// Lays a grid of 256 unit cells over the outlines, lets SubdivideCell break them up along the
// linedefs, and returns the pieces that carry flats. The result is null when there are no
// vertices, no outlines or too many cells; otherwise it is a new list, possibly empty, that the
// caller has to delete.
BirchLinkedList* WADFile::BuildBinaryMesh(BirchLinkedList* pOutlines)
{
    mGridEdgeTests = 0;
    StartGridSplit();
    if (mVertices.empty() || !pOutlines || pOutlines->GetListSize() < 1) return nullptr;
    float tMinX = mVertices[0].mX;
    float tMinY = mVertices[0].mY;
    float tMaxX = mVertices[0].mX;
    float tMaxY = mVertices[0].mY;
    for (const UDMFVertex& rVertex : mVertices) {
        if (rVertex.mX < tMinX) tMinX = rVertex.mX;
        if (rVertex.mY < tMinY) tMinY = rVertex.mY;
        if (rVertex.mX > tMaxX) tMaxX = rVertex.mX;
        if (rVertex.mY > tMaxY) tMaxY = rVertex.mY;
    }

    // Cells are counted, not summed: far from the origin adding 256 to a float adds
    // nothing, and a summed loop would never end. A few stray vertices far out would
    // still ask for more cells than activation could ever walk, so the count is
    // bounded first (written so that a NaN count is refused too).
    const double tColumns = std::ceil((static_cast<double>(tMaxX) - tMinX) / 256.0);
    // A partly covered cell counts as a whole one: a span of 1000 units gives ceil(3.9) = 4. A map
    // without any extent in one direction gives 0 here and ends up with an empty window.
    const double tRows = std::ceil((static_cast<double>(tMaxY) - tMinY) / 256.0);
    if (!(tColumns * tRows <= cxGridCellLimit)) {
        DebugManager::ForcePrint("WADFile:BuildBinaryMesh - Error, map %s spans %g x %g units, more than %.0f grid cells "
                                 "can cover; its grid fallback is not built.\n",
                                 GetActiveMapName(), static_cast<double>(tMaxX) - tMinX,
                                 static_cast<double>(tMaxY) - tMinY, cxGridCellLimit);
        return nullptr;
    }
    BirchLinkedList* nPieces = new BirchLinkedList(true);
    const GridWindow tWindow = WindowOverOutlines(pOutlines, tMinX, tMinY, static_cast<int64_t>(tColumns), static_cast<int64_t>(tRows));
    // Nothing to lay is not an error, so the caller gets an empty list here and not null.
    if (tWindow.mColumns < 1 || tWindow.mRows < 1) return nPieces;

    // The linedefs each cell of the window may meet, in index order, one run per cell.
    std::vector<size_t> tRunStart;
    std::vector<int> tRuns;
    BinLinedefs(tWindow, tMinX, tMinY, tRunStart, tRuns);

    for (int64_t i = tWindow.mFirstColumn; i < tWindow.mFirstColumn + tWindow.mColumns; i++) {
        const float tX = static_cast<float>(tMinX + 256.0 * static_cast<double>(i));
        for (int64_t j = tWindow.mFirstRow; j < tWindow.mFirstRow + tWindow.mRows; j++) {
            const float tY = static_cast<float>(tMinY + 256.0 * static_cast<double>(j));
            // Cells are numbered column by column. BinLinedefs numbers them the same way, and the
            // two formulas must stay equal or a cell would test another cell's linedefs.
            const size_t tCell = static_cast<size_t>((i - tWindow.mFirstColumn) * tWindow.mRows + (j - tWindow.mFirstRow));
            const int* rRun = tRuns.data() + tRunStart[tCell];
            // pOutlines only decided the window. The pieces take their properties from
            // mSectorOutlines, so a sample that falls in a sector already handled elsewhere finds
            // that sector and not an outline around it.
            SubdivideCell(tX, tY, tX + 256.0f, tY + 256.0f, rRun, tRunStart[tCell + 1] - tRunStart[tCell],
                          nPieces, mSectorOutlines);
        }
    }
    // Cells sampled outside every outline, or inside one the cutting step handled
    // (whose copies carry no flats), are not kept; the others move, in order, to the
    // list returned, in one walk.
    BirchLinkedList* nKept = new BirchLinkedList(true);
    for (BirchLinkedListEntry* rEntry = nPieces->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WAD_FloorPoly* rPiece = static_cast<WAD_FloorPoly*>(rEntry->rData);
        // A piece needs both flats to be kept. Each piece is either handed to nKept or deleted
        // here, so none has two owners.
        if (rPiece->rFloorTexture && rPiece->rCeilingTexture) nKept->AddElementAsTail("X", rPiece, &WAD_FloorPoly::DeleteThis);
        else WAD_FloorPoly::DeleteThis(rPiece);
    }
    // The old list still points at pieces that were moved or deleted, so it must give up ownership
    // before it goes, or they would be freed twice.
    nPieces->SetDeallocation(false);
    delete nPieces;
    return nKept;
}

// Only the cells that reach the outlines left to the grid are laid, on the grid of the
// whole map: every point of a cell beyond the outlines' extent lies outside all of
// them, so its pieces would take their properties from an outline the cutting step
// handled (no flats) or from none, and be dropped. One cell more on every side keeps
// float rounding at the edge from mattering.
WADFile::GridWindow WADFile::WindowOverOutlines(BirchLinkedList* pOutlines, float pMinX, float pMinY, int64_t pColumns,
                                                int64_t pRows) const
{
    // The extent starts inside out, so without a single corner left stays greater than right and
    // the test below returns the window as it was constructed.
    double tLeft = INFINITY, tTop = INFINITY, tRight = -INFINITY, tBottom = -INFINITY;
    for (BirchLinkedListEntry* rEntry = pOutlines->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WAD_FloorPoly* rOutline = static_cast<const WAD_FloorPoly*>(rEntry->rData);
        if (!rOutline) continue;
        for (const UDMFVertex& rCorner : rOutline->mVertices) {
            tLeft = std::min(tLeft, static_cast<double>(rCorner.mX));
            tTop = std::min(tTop, static_cast<double>(rCorner.mY));
            tRight = std::max(tRight, static_cast<double>(rCorner.mX));
            tBottom = std::max(tBottom, static_cast<double>(rCorner.mY));
        }
    }
    GridWindow tWindow;
    if (!(tLeft <= tRight && tTop <= tBottom)) return tWindow;
    auto tSpan = [](double pLow, double pHigh, double pOrigin, int64_t pCount, int64_t& rFirst, int64_t& rCount) {
        // For a low of 600, a high of 700, an origin of 0 and 10 cells, the first cell is 2 - 1 =
        // 1 and the last 2 + 1 = 3, which gives a count of 3. Both ends are held within the grid
        // of the map.
        const double tFirst = std::max(0.0, std::floor((pLow - pOrigin) / 256.0) - 1.0);
        const double tLast = std::min(static_cast<double>(pCount - 1), std::floor((pHigh - pOrigin) / 256.0) + 1.0);
        rFirst = static_cast<int64_t>(tFirst);
        // With pCount at 0 the last cell is -1, below the first, and the count becomes 0.
        rCount = tLast >= tFirst ? static_cast<int64_t>(tLast - tFirst) + 1 : 0;
    };
    tSpan(tLeft, tRight, pMinX, pColumns, tWindow.mFirstColumn, tWindow.mColumns);
    tSpan(tTop, tBottom, pMinY, pRows, tWindow.mFirstRow, tWindow.mRows);
    return tWindow;
}

// Tells whether a linedef takes part in the grid split. A true result also means both vertex
// indices are valid, and the grid code relies on that when it reads mVertices without another
// check. A linedef with a missing side still counts as a boundary.
bool WADFile::BoundsGridCells(int pLine) const
{
    const UDMFLinedef& rLine = mLinedefs[pLine];
    if (!IsInTable(rLine.mV1, mVertices.size()) || !IsInTable(rLine.mV2, mVertices.size())) return false;
    // A line with the same sector on both sides bounds nothing.
    return !(IsInTable(rLine.mSideFront, mSidedefs.size()) && IsInTable(rLine.mSideBack, mSidedefs.size()) &&
             mSidedefs[rLine.mSideFront].mSector == mSidedefs[rLine.mSideBack].mSector);
}

// Each linedef goes to every cell of the window that lies within a margin of it, in
// linedef order. A cell tests a linedef only when its box meets the cell, and the
// intersection test counts a hit up to an angle of 1e-4 off a line (so up to 1e-4 of
// the linedef's length away) plus float rounding; the margin covers both many times
// over, so no linedef that a cell would have counted is left out of its run.
void WADFile::BinLinedefs(const GridWindow& pWindow, float pMinX, float pMinY, std::vector<size_t>& rRunStart,
                          std::vector<int>& rRuns) const
{
    // The largest coordinate the window can reach, roughly. Float rounding grows with the distance
    // from the origin, so the margin below grows with it.
    double tMagnitude = 0.0;
    for (const float tEdge : {pMinX, pMinY}) tMagnitude = std::max(tMagnitude, std::fabs(static_cast<double>(tEdge)));
    tMagnitude += 256.0 * static_cast<double>(std::max(pWindow.mFirstColumn + pWindow.mColumns, pWindow.mFirstRow + pWindow.mRows));
    const size_t tCells = static_cast<size_t>(pWindow.mColumns * pWindow.mRows);

    // Calls pVisit(cell) for every cell of the window within the margin of the linedef.
    auto tEachCell = [&](int pLine, auto pVisit) {
        const UDMFVertex& rV1 = mVertices[mLinedefs[pLine].mV1];
        const UDMFVertex& rV2 = mVertices[mLinedefs[pLine].mV2];
        const double tAX = rV1.mX, tAY = rV1.mY, tBX = rV2.mX, tBY = rV2.mY;
        // For a linedef 1000 long and a magnitude of 4096 this is 64 + 0.2 + 0.04, about 64.24
        // units.
        const double tMargin = 64.0 + 2.0e-4 * std::hypot(tBX - tAX, tBY - tAY) + 1.0e-5 * tMagnitude;
        // A linedef with an infinite or NaN end goes into no run; its cell numbers could not be
        // converted to integers.
        if (!std::isfinite(tMargin)) return;
        const double tLow = std::min(tAX, tBX), tHigh = std::max(tAX, tBX);
        const int64_t tLastColumn = pWindow.mFirstColumn + pWindow.mColumns - 1;
        const int64_t tLastRow = pWindow.mFirstRow + pWindow.mRows - 1;
        // Held to the window at both ends. For a linedef wholly outside it, the first column lands
        // after the last and the loop does not run.
        const double tC0 = std::max(static_cast<double>(pWindow.mFirstColumn), std::floor((tLow - tMargin - pMinX) / 256.0));
        const double tC1 = std::min(static_cast<double>(tLastColumn), std::floor((tHigh + tMargin - pMinX) / 256.0));
        for (int64_t c = static_cast<int64_t>(tC0); c <= static_cast<int64_t>(tC1); c++) {
            // The part of the linedef over this column, widened by the margin.
            const double tStripLow = std::max(tLow, pMinX + 256.0 * static_cast<double>(c) - tMargin);
            const double tStripHigh = std::min(tHigh, pMinX + 256.0 * static_cast<double>(c + 1) + tMargin);
            double tYLow = std::min(tAY, tBY), tYHigh = std::max(tAY, tBY);
            // A vertical linedef has no slope to divide by and keeps its full Y range in each
            // column it reaches.
            if (tAX != tBX) {
                const double tSlope = (tBY - tAY) / (tBX - tAX);
                const double tY0 = tAY + (tStripLow - tAX) * tSlope;
                const double tY1 = tAY + (tStripHigh - tAX) * tSlope;
                // Narrows the Y range to the part over this column. For a linedef from (0, 0) to
                // (1024, 1024) with a margin near 64.3, the column from 256 to 512 sees Y from
                // about 192 to 576. With the margin added again that is rows 0 to 2, where the
                // whole linedef would reach row 4.
                tYLow = std::max(tYLow, std::min(tY0, tY1));
                tYHigh = std::min(tYHigh, std::max(tY0, tY1));
            }
            const double tR0 = std::max(static_cast<double>(pWindow.mFirstRow), std::floor((tYLow - tMargin - pMinY) / 256.0));
            const double tR1 = std::min(static_cast<double>(tLastRow), std::floor((tYHigh + tMargin - pMinY) / 256.0));
            for (int64_t r = static_cast<int64_t>(tR0); r <= static_cast<int64_t>(tR1); r++) {
                pVisit(static_cast<size_t>((c - pWindow.mFirstColumn) * pWindow.mRows + (r - pWindow.mFirstRow)));
            }
        }
    };

    // First of two passes: count the linedefs of each cell, one place to the right, so that the
    // running sum below turns the counts into start positions. Counts of 2, 0 and 3 become 0, 2,
    // 2, 5: cell 1 is empty and the last entry is the total.
    rRunStart.assign(tCells + 1, 0);
    for (size_t i = 0; i < mLinedefs.size(); i++) {
        if (BoundsGridCells(static_cast<int>(i))) tEachCell(static_cast<int>(i), [&](size_t pCell) { rRunStart[pCell + 1]++; });
    }
    for (size_t c = 0; c < tCells; c++) rRunStart[c + 1] += rRunStart[c];
    rRuns.resize(rRunStart.back());
    // Write positions that move forward as the runs fill. They are a copy because rRunStart has to
    // keep the starts for the caller.
    std::vector<size_t> tFillAt(rRunStart.begin(), rRunStart.end() - 1);
    // Must visit exactly the cells the counting pass visited, or a run would spill into the next
    // one. Going through the linedefs in ascending order is what keeps each run in index order.
    for (size_t i = 0; i < mLinedefs.size(); i++) {
        if (BoundsGridCells(static_cast<int>(i))) tEachCell(static_cast<int>(i), [&](size_t pCell) { rRuns[tFillAt[pCell]++] = static_cast<int>(i); });
    }
}

// Makes a piece without corners that takes its sector, heights, flats and control lists from the
// outline around the sample point. Where no outline holds the point, the piece keeps its initial
// values. The caller owns the result.
WAD_FloorPoly* WADFile::BuildPolyFrom(float pX, float pY, BirchLinkedList* pOutlines)
{
    WAD_FloorPoly* nPolygon = new WAD_FloorPoly();
    // Everything but the corners and their colours, which the piece would drop at once:
    // copying them would cost every piece the size of the outline.
    const WAD_FloorPoly* rOutline =
        pOutlines == mSectorOutlines ? FindSectorOutline(pX, pY) : FindContainingFloorPoly(pX, pY, pOutlines, false);
    if (rOutline) {
        nPolygon->mProcessed = rOutline->mProcessed;
        nPolygon->mOutlineNumber = rOutline->mOutlineNumber;
        nPolygon->mSectorIndex = rOutline->mSectorIndex;
        nPolygon->mFloorHeight = rOutline->mFloorHeight;
        nPolygon->mCeilingHeight = rOutline->mCeilingHeight;
        nPolygon->rInternalPolygons = rOutline->rInternalPolygons;
        nPolygon->rFloorTexture = rOutline->rFloorTexture;
        nPolygon->rCeilingTexture = rOutline->rCeilingTexture;
        nPolygon->rEnclosingPolygon = rOutline->rEnclosingPolygon;
        nPolygon->mControlSectors = rOutline->mControlSectors;
        nPolygon->mControlLinedefs = rOutline->mControlLinedefs;
    }
    return nPolygon;
}

// The sample point only picks the outline to copy from; the shape comes from pCorners, which holds
// an X and a Y for each corner. The piece belongs to pPieces afterwards.
void WADFile::AddGridPiece(float pSampleX, float pSampleY, const float* pCorners, int pCornerCount, BirchLinkedList* pPieces,
                           BirchLinkedList* pOutlines)
{
    WAD_FloorPoly* nPiece = BuildPolyFrom(pSampleX, pSampleY, pOutlines);
    pPieces->AddElementAsTail("X", nPiece, &WAD_FloorPoly::DeleteThis);
    nPiece->AllocVertices(pCornerCount);
    for (size_t i = 0; i < nPiece->mVertices.size(); i++) {
        nPiece->mVertices[i].mX = pCorners[i * 2];
        nPiece->mVertices[i].mY = pCorners[i * 2 + 1];
    }
}

// Splits a single rectangle without binning, by offering every linedef to it. It starts a fresh
// budget, so it must not be called in the middle of a BuildBinaryMesh run.
void WADFile::Subdivide(float pX0, float pY0, float pX1, float pY1, BirchLinkedList* pPieces, BirchLinkedList* pOutlines)
{
    std::vector<int> tEvery(mLinedefs.size());
    for (size_t i = 0; i < tEvery.size(); i++) tEvery[i] = static_cast<int>(i);
    StartGridSplit();
    SubdivideCell(pX0, pY0, pX1, pY1, tEvery.data(), tEvery.size(), pPieces, pOutlines);
}

// Splits a cell until no more than one linedef crosses it. A cell that is not crossed becomes one
// rectangle, a cell crossed once goes to CutCellAlongLine, and any other is quartered and each
// quarter handled the same way. Pieces are appended in the order the cells are visited.
void WADFile::SubdivideCell(float pX0, float pY0, float pX1, float pY1, const int* pLines, size_t pLineCount,
                            BirchLinkedList* pPieces, BirchLinkedList* pOutlines)
{
    // This ends the recursion: ten halvings take 256 down to 0.25, which is still handled, and the
    // next quarters of 0.125 return without adding a piece.
    if (!pPieces || pX1 - pX0 < 0.25f || pY1 - pY0 < 0.25f) return;

    // The linedefs whose box meets this cell, in index order; the quarters test only these.
    // A binned cell meets a handful, which stay on the stack: a heap list for each of the
    // many small cells would cost more than the tests.
    constexpr size_t cxInlineLines = 32;
    int tInline[cxInlineLines];
    std::vector<int> tSpill;
    int* rReaching = tInline;
    if (pLineCount > cxInlineLines) {
        // Sized for the whole input, so the collecting loop cannot write past the end however many
        // linedefs reach the cell.
        tSpill.resize(pLineCount);
        rReaching = tSpill.data();
    }
    size_t tReachingCount = 0;
    for (size_t k = 0; k < pLineCount; k++) {
        mGridEdgeTests++;
        const int tLine = pLines[k];
        if (!BoundsGridCells(tLine)) continue;
        const UDMFVertex& rV1 = mVertices[mLinedefs[tLine].mV1];
        const UDMFVertex& rV2 = mVertices[mLinedefs[tLine].mV2];
        if (IsCollision(rV1.mX, rV1.mY, rV2.mX, rV2.mY, pX0, pY0, pX1, pY1)) rReaching[tReachingCount++] = tLine;
    }

    int tIntercepts = 0;
    int tInterceptLine = -1;
    bool tWholeLine = false;
    for (size_t k = 0; k < tReachingCount; k++) {
        const int tLine = rReaching[k];
        const UDMFVertex& rV1 = mVertices[mLinedefs[tLine].mV1];
        const UDMFVertex& rV2 = mVertices[mLinedefs[tLine].mV2];
        // A linedef with both ends inside does not divide the cell from side to side, so a single
        // cut cannot describe it. The cell has to be quartered, and looking at the other linedefs
        // would not change that.
        if (IsPointWithin(rV1.mX, rV1.mY, pX0, pY0, pX1, pY1) && IsPointWithin(rV2.mX, rV2.mY, pX0, pY0, pX1, pY1)) {
            tWholeLine = true;
            break;
        }
        // The order must match the enum below: left, top, right, bottom.
        const float tSides[4][4] = {{pX0, pY0, pX0, pY1}, {pX0, pY0, pX1, pY0}, {pX1, pY0, pX1, pY1}, {pX0, pY1, pX1, pY1}};
        int tResult[4];
        float tHitX[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float tHitY[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int s = 0; s < 4; s++) {
            tResult[s] = GetLineIntersection(tSides[s][0], tSides[s][1], tSides[s][2], tSides[s][3], rV1.mX, rV1.mY, rV2.mX, rV2.mY,
                                             &tHitX[s], &tHitY[s]);
        }
        enum { cLeft, cTop, cRight, cBottom };
        const bool tL = tResult[cLeft] == 1;
        const bool tT = tResult[cTop] == 1;
        const bool tR = tResult[cRight] == 1;
        const bool tB = tResult[cBottom] == 1;
        const int tHits = tL + tT + tR + tB;
        // The comparison is exact, so only a hit that lands precisely on the corner or end counts
        // as touching it.
        auto tAt = [&](int pSide, float pX, float pY) { return tHitX[pSide] == pX && tHitY[pSide] == pY; };
        auto tAtEnd = [&](int pSide) { return tAt(pSide, rV1.mX, rV1.mY) || tAt(pSide, rV2.mX, rV2.mY); };
        bool tCrosses = false;
        // A result of 2 on a side overrules the hits on the others: the linedef does not count as
        // crossing this cell.
        if (tResult[cLeft] == 2 || tResult[cTop] == 2 || tResult[cRight] == 2 || tResult[cBottom] == 2) {
            tCrosses = false;
        } else if (tHits >= 3) {
            // Passing through a corner hits two sides at once, so a third hit means the linedef
            // also meets the cell somewhere else.
            tCrosses = true;
        } else if (tHits == 2) {
            // Two neighbouring sides can both be hit at the corner they share. In a cell from 0 to
            // 256, a linedef from (-10, 10) to (10, -10) hits left and top at (0, 0) and only
            // grazes the cell. Hits on two opposite sides need no such test.
            if (tL && tT) tCrosses = !tAt(cLeft, pX0, pY0);
            else if (tL && tB) tCrosses = !tAt(cLeft, pX0, pY1);
            else if (tT && tR) tCrosses = !tAt(cTop, pX1, pY0);
            else if (tR && tB) tCrosses = !tAt(cBottom, pX1, pY1);
            else tCrosses = true;
        } else if (tHits == 1) {
            // A linedef that only touches a side with one of its ends stays outside.
            tCrosses = !tAtEnd(tL ? cLeft : tT ? cTop : tR ? cRight : cBottom);
        }
        if (!tCrosses) continue;
        tIntercepts++;
        // Only meaningful while tIntercepts is 1; with more crossings it is just the last one.
        tInterceptLine = tLine;
    }

    if (!tWholeLine && tIntercepts == 0) {
        // Corners run top left, top right, bottom right, bottom left. The sample is the top left
        // corner itself, unlike the inset samples used for cut cells.
        const float tCorners[] = {pX0, pY0, pX1, pY0, pX1, pY1, pX0, pY1};
        AddGridPiece(pX0, pY0, tCorners, 4, pPieces, pOutlines);
    } else if (!tWholeLine && tIntercepts == 1) {
        CutCellAlongLine(pX0, pY0, pX1, pY1, tInterceptLine, pPieces, pOutlines);
    } else if (mGridCellsMade + 4 > mGridCellsAllowed) {
        // Reported once for each split. Cells that need no further quartering are still laid after
        // the budget has run out.
        if (!mGridSplitRefused) {
            ReportLimited("WADFile:BuildBinaryMesh - Error, map %s needs more than %lld grid cells where its lines cross; cells "
                          "past them are left empty.\n",
                          GetActiveMapName(), static_cast<long long>(mGridCellsAllowed));
            mGridSplitRefused = true;
        }
    } else {
        // Charged before the quarters are entered, so their own splits already see it.
        mGridCellsMade += 4;
        // Neighbouring quarters use the very same midpoint values, so no gap can open between
        // them.
        const float tMidX = (pX0 + pX1) / 2.0f;
        const float tMidY = (pY0 + pY1) / 2.0f;
        // The quarters read this call's list in place, so it has to stay unchanged until all four
        // have returned. Each gets only the linedefs that reached its parent, which keeps the
        // tests few as the cells shrink.
        SubdivideCell(pX0, pY0, tMidX, tMidY, rReaching, tReachingCount, pPieces, pOutlines);
        SubdivideCell(tMidX, pY0, pX1, tMidY, rReaching, tReachingCount, pPieces, pOutlines);
        SubdivideCell(pX0, tMidY, tMidX, pY1, rReaching, tReachingCount, pPieces, pOutlines);
        SubdivideCell(tMidX, tMidY, pX1, pY1, rReaching, tReachingCount, pPieces, pOutlines);
    }
}

// Divides a cell crossed by one linedef into two pieces. The linedef is tested against the top,
// bottom, left and right sides in that order, and the number and places of the recorded spots tell
// which shape each piece has. Each piece looks up its own outline, so the two sides of the linedef
// can belong to different sectors.
void WADFile::CutCellAlongLine(float pX0, float pY0, float pX1, float pY1, int pLine, BirchLinkedList* pPieces,
                               BirchLinkedList* pOutlines)
{
    const UDMFVertex& rV1 = mVertices[mLinedefs[pLine].mV1];
    const UDMFVertex& rV2 = mVertices[mLinedefs[pLine].mV2];
    struct Spot
    {
        float mX;
        float mY;
        bool operator==(const Spot& pOther) const { return mX == pOther.mX && mY == pOther.mY; }
    };
    const Spot tTL{pX0, pY0};
    const Spot tTR{pX1, pY0};
    const Spot tBR{pX1, pY1};
    const Spot tBL{pX0, pY1};
    auto tIsEnd = [&](const Spot& pSpot) {
        return (rV1.mX == pSpot.mX && rV1.mY == pSpot.mY) || (rV2.mX == pSpot.mX && rV2.mY == pSpot.mY);
    };

    // A line through a corner is recorded twice, so four slots at most.
    Spot tSlots[4] = {};
    size_t tCount = 0;
    auto tTest = [&](float pAX, float pAY, float pBX, float pBY, bool pAlongX, float pLow, float pHigh, const Spot& pFirst,
                     const Spot& pSecond) {
        float tX = 0.0f;
        float tY = 0.0f;
        // The callers pass each side one unit longer at both ends, so that a hit at a corner is
        // not lost to rounding. A hit on the added part is then dropped: for a cell from 0 to 256,
        // one at -0.5 is not recorded. Without a single hit point, a linedef end lying exactly on
        // a corner of the side is taken instead.
        if (GetLineIntersection(pAX, pAY, pBX, pBY, rV1.mX, rV1.mY, rV2.mX, rV2.mY, &tX, &tY) == 1) {
            const float tAlong = pAlongX ? tX : tY;
            if (pLow <= tAlong && tAlong <= pHigh) tSlots[tCount++] = {tX, tY};
        } else if (tIsEnd(pFirst)) {
            tSlots[tCount++] = pFirst;
        } else if (tIsEnd(pSecond)) {
            tSlots[tCount++] = pSecond;
        }
    };
    // The order of these four calls is the order of the slots, and the cases below depend on it: a
    // top spot comes before a bottom one, and both come before left and right.
    tTest(pX0 - 1.0f, pY0, pX1 + 1.0f, pY0, true, pX0, pX1, tTL, tTR);
    tTest(pX0 - 1.0f, pY1, pX1 + 1.0f, pY1, true, pX0, pX1, tBL, tBR);
    tTest(pX0, pY0 - 1.0f, pX0, pY1 + 1.0f, false, pY0, pY1, tTL, tBL);
    tTest(pX1, pY0 - 1.0f, pX1, pY1 + 1.0f, false, pY0, pY1, tTR, tBR);

    // Sample points half a unit in from each corner, as the corner itself may lie on the linedef.
    // In a cell from 0 to 256 the top left sample is (0.5, 0.5).
    const float sTLx = pX0 + 0.5f, sTLy = pY0 + 0.5f;
    const float sTRx = pX1 - 0.5f, sTRy = pY0 + 0.5f;
    const float sBRx = pX1 - 0.5f, sBRy = pY1 - 0.5f;
    const float sBLx = pX0 + 0.5f, sBLy = pY1 - 0.5f;
    auto tPiece = [&](float pSX, float pSY, std::initializer_list<Spot> pCorners) {
        // Room for five corners, the largest piece: what remains of a cell when the linedef cuts
        // off one corner.
        float tFlat[10];
        int tCorners = 0;
        for (const Spot& rSpot : pCorners) {
            tFlat[tCorners * 2] = rSpot.mX;
            tFlat[tCorners * 2 + 1] = rSpot.mY;
            tCorners++;
        }
        AddGridPiece(pSX, pSY, tFlat, tCorners, pPieces, pOutlines);
    };

    // Four spots mean a diagonal, with both corners recorded twice. The first two are the top and
    // bottom spots and tell which diagonal it is; each half is a triangle.
    if (tCount == 4) {
        const Spot& rS0 = tSlots[0];
        const Spot& rS1 = tSlots[1];
        if (rS0 == tTL && rS1 == tBR) {
            tPiece(sBLx, sBLy, {tTL, tBR, tBL});
            tPiece(sTRx, sTRy, {tTR, tBR, tTL});
        } else if (rS0 == tTR && rS1 == tBL) {
            tPiece(sTLx, sTLy, {tTL, tTR, tBL});
            tPiece(sBRx, sBRy, {tTR, tBR, tBL});
        }
    } else if (tCount == 3) {
        // Three spots mean one corner, recorded twice, and one point on another side.
        const Spot rS0 = tSlots[0];
        const Spot rS1 = tSlots[1];
        const Spot rS2 = tSlots[2];
        // Top and bottom are both hit, so the left or right spot repeats the corner. In a cell
        // from 0 to 256, a linedef through (0, 0) and (100, 256) gives those two and then (0, 0)
        // again: a triangle down the left side and a four cornered rest.
        if (rS0.mY == pY0 && rS1.mY == pY1) {
            if (rS2.mX == pX0) {
                if (rS2.mY == pY0) {
                    tPiece(sBLx, sBLy, {tTL, rS1, tBL});
                    tPiece(sTRx, sTRy, {tTL, tTR, tBR, rS1});
                } else if (rS2.mY == pY1) {
                    // The corner is the bottom left one, so the other point is the top spot.
                    tPiece(sTLx, sTLy, {tTL, rS0, tBL});
                    tPiece(sBRx, sBRy, {rS0, tTR, tBR, tBL});
                }
            } else if (rS2.mX == pX1) {
                if (rS2.mY == pY0) {
                    // The corner is the top right one, and the linedef leaves through the bottom
                    // at the second spot.
                    tPiece(sBLx, sBLy, {tTL, tTR, rS1, tBL});
                    tPiece(sBRx, sBRy, {tTR, tBR, rS1});
                } else if (rS2.mY == pY1) {
                    tPiece(sBLx, sBLy, {tTL, rS0, tBR, tBL});
                    tPiece(sTRx, sTRy, {rS0, tTR, tBR});
                }
            }
        } else if (rS0.mY == pY0) {
            // The bottom is not hit, so the other two spots are left and then right. The top spot
            // is a corner, and the spot on the far side is the other end of the cut: the third for
            // a top left corner, the second for a top right one.
            if (rS0.mX == pX0) {
                tPiece(sBLx, sBLy, {tTL, rS2, tBR, tBL});
                tPiece(sTRx, sTRy, {tTL, tTR, rS2});
            } else {
                tPiece(sTLx, sTLy, {tTL, tTR, rS1});
                tPiece(sTRx, sTRy, {tTR, tBR, tBL, rS1});
            }
        } else if (rS0.mY == pY1) {
            // The same choice with the corner on the bottom side.
            if (rS0.mX == pX0) {
                tPiece(sTLx, sTLy, {tTL, tTR, rS2, tBL});
                tPiece(sBRx, sBRy, {tBL, rS2, tBR});
            } else {
                tPiece(sBLx, sBLy, {tBR, tBL, rS1});
                tPiece(sTRx, sTRy, {tTL, tTR, tBR, rS1});
            }
        }
    } else if (tCount == 2) {
        const Spot rS0 = tSlots[0];
        const Spot rS1 = tSlots[1];
        // Both spots are the same corner, so the linedef only touches the cell there and it stays
        // whole.
        if (rS0 == rS1) {
            tPiece(sTLx, sTLy, {tTL, tTR, tBR, tBL});
        } else if (rS0.mY == pY0) {
            if (rS1.mY == pY1) {
                // From top to bottom: a left and a right piece of four corners each.
                tPiece(sTLx, sTLy, {tTL, rS0, rS1, tBL});
                tPiece(sTRx, sTRy, {rS0, tTR, tBR, rS1});
            } else if (rS1.mX == pX0) {
                // The top left corner is cut off. Spots at (100, 0) and (0, 50) leave a triangle
                // with (0, 0), and the remaining piece has five corners.
                tPiece(sTLx, sTLy, {tTL, rS0, rS1});
                tPiece(sTRx, sTRy, {rS0, tTR, tBR, tBL, rS1});
            } else if (rS1.mX == pX1) {
                tPiece(sTLx, sTLy, {tTL, rS0, rS1, tBR, tBL});
                tPiece(sTRx, sTRy, {rS0, tTR, rS1});
            }
        } else if (rS0.mY == pY1) {
            if (rS1.mX == pX0) {
                tPiece(sBLx, sBLy, {rS0, rS1, tBL});
                tPiece(sTRx, sTRy, {tTL, tTR, tBR, rS0, rS1});
            } else if (rS1.mX == pX1) {
                tPiece(sTLx, sTLy, {tTL, tTR, rS1, rS0, tBL});
                tPiece(sBRx, sBRy, {rS0, rS1, tBR});
            }
        } else {
            // Neither spot came from the top or bottom, so they are left and then right, and the
            // cut gives an upper and a lower piece.
            tPiece(sTLx, sTLy, {tTL, tTR, rS1, rS0});
            tPiece(sBRx, sBRy, {rS0, rS1, tBR, tBL});
        }
    } else if (tCount == 1) {
        // One spot alone gives no line to cut along, so the cell is kept whole.
        tPiece(sTLx, sTLy, {tTL, tTR, tBR, tBL});
    }
}

// Refills the table from the world polygons. It stores the pointers held by mWorldPolygons, so it
// has to run again whenever that list changes. Without such a list the table is left as it was.
void WADFile::BuildHeightLookups()
{
    if (!mWorldPolygons) return;
    mHeightLookups.clear();
    for (BirchLinkedListEntry* rEntry = mWorldPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WorldPolygon* rPolygon = static_cast<WorldPolygon*>(rEntry->rData);
        // The normal has to be computed first, since the test below reads it.
        rPolygon->ComputeNormal();
        // Strictly above zero, so walls, whose normal has a Z of 0, and polygons facing down are
        // left out.
        if (rPolygon->mNormal.mZ > 0.0f) mHeightLookups.push_back(rPolygon);
    }
}
