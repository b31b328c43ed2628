// The floor pass: sector outlines traced from the linedefs that bound them, cut into
// pieces of at most four corners and stored as the floor array, and the height of a
// floor or ceiling corner.
#include "firstperson/wad/WADFile.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "firstperson/wad/WADFileIndices.h"

#include <algorithm>

// Drops what the precache derived from the level and marks the floors as not ready. The line
// tables stay as they are, so linedef sides that the floor pass has set to -1 are still -1
// afterwards.
void WADFile::ClearPrecache()
{
    mFloors.clear();
    mWalls.clear();
    mFloorsReady = false;
    ReleaseLocators();
    // A cleared level answers no height from the last one's outlines.
    if (mSectorOutlines) mSectorOutlines->ClearList();
}

// Replaces both tables together, because the side numbers in the linedefs are indices into the
// sidedefs. ScanPolygon overwrites side numbers in mLinedefs while it traces, so a table that has
// been through the floor pass no longer names all its sides; setting it again brings them back.
void WADFile::SetLineTables(std::vector<UDMFLinedef> pLinedefs, std::vector<UDMFSidedef> pSidedefs)
{
    mLinedefs = std::move(pLinedefs);
    mSidedefs = std::move(pSidedefs);
}

// Finds the line a trace of pSector can take next from pVertex: the lowest-numbered linedef that
// touches the vertex, still has a side facing the sector and has a count other than 0. Returns -1
// when there is none or an argument is out of range. pCounters must hold one entry per linedef, as
// it is indexed without a further check.
int WADFile::GetConnectingLinedef(int pVertex, int pCurrentLine, int pPreviousLine, int pSector, const int* pCounters)
{
    const int tLineCount = static_cast<int>(mLinedefs.size());
    if (!IsInTable(pVertex, mVertices.size()) || !IsInTable(pCurrentLine, mLinedefs.size()) ||
        !IsInTable(pSector, mSectors.size()) || !pCounters) {
        return -1;
    }
    auto tMatches = [&](int pLine) {
        mTraceLineTests++;
        // The current and previous lines may touch this vertex too, and taking either would send
        // the trace back the way it came. This also keeps the start line out of reach until two
        // more lines have been taken, so a closed outline has at least three lines.
        if (pLine == pCurrentLine || pLine == pPreviousLine || pCounters[pLine] == 0) return false;
        const UDMFLinedef& rLine = mLinedefs[pLine];
        if (rLine.mV1 != pVertex && rLine.mV2 != pVertex) return false;
        // A side that is absent, or consumed by earlier tracing, never matches.
        if (IsInTable(rLine.mSideFront, mSidedefs.size()) && mSidedefs[rLine.mSideFront].mSector == pSector) return true;
        return IsInTable(rLine.mSideBack, mSidedefs.size()) && mSidedefs[rLine.mSideBack].mSector == pSector;
    };
    // The floor pass files the linedefs of each vertex by the sectors they face, in
    // index order, which gives the same first match as the scan below: a line's sides
    // only ever lose their sector while tracing.
    if (mTraceRunsAtVertex.size() == mVertices.size() + 1) {
        const TraceRun* rRun = nullptr;
        // The runs of vertex v lie from entry v up to, but not including, entry v + 1. Each sector
        // has at most one run at a vertex, so one match is all this loop can find.
        for (int r = mTraceRunsAtVertex[pVertex]; r < mTraceRunsAtVertex[pVertex + 1]; r++) {
            if (mTraceRuns[r].mSector == pSector) rRun = &mTraceRuns[r];
        }
        if (!rRun) return -1;
        // The next slot at or after k whose line may still match, skipping (and
        // remembering to skip) lines that never can again.
        auto tNextLive = [&](int k) {
            // A slot that points at itself is live; any other points to a later slot. Once the
            // live slot is found, the slots passed on the way are pointed straight at it. With 4
            // pointing to 5, 5 to 6 and 6 to itself, a search from 4 returns 6 and leaves both 4
            // and 5 pointing at 6. The search stops at mEnd, since the slot there belongs to the
            // next run.
            int tRoot = k;
            while (tRoot < rRun->mEnd && mTraceNextLive[tRoot] != tRoot) tRoot = mTraceNextLive[tRoot];
            while (k != tRoot) {
                const int tNext = mTraceNextLive[k];
                mTraceNextLive[k] = tRoot;
                k = tNext;
            }
            return tRoot;
        };
        for (int k = tNextLive(rRun->mFirst); k < rRun->mEnd; k = tNextLive(k + 1)) {
            const int tLine = mTraceLines[k];
            if (tMatches(tLine)) return tLine;
            // Counts only fall and sides only lose their sector during the pass, so a line that
            // fails for either reason is retired for good. The current and previous lines are
            // spared, because they were refused for this step alone and may match later, as the
            // start line must for the outline to close.
            if (tLine != pCurrentLine && tLine != pPreviousLine) mTraceNextLive[k] = k + 1;
        }
        return -1;
    }
    for (int i = 0; i < tLineCount; i++) {
        if (tMatches(i)) return i;
    }
    return -1;
}

// Builds the index GetConnectingLinedef searches: mTraceLines holds line numbers grouped by vertex
// and then sector, mTraceRuns marks each group, and mTraceRunsAtVertex tells where the groups of a
// vertex begin. It must run before the first trace, while the sides still name their sectors, and
// again if the vertices or lines change.
void WADFile::BuildTraceRuns()
{
    // Sorting by vertex, then sector, then line puts each run in one unbroken stretch and keeps
    // its lines in ascending order, which the first-match rule depends on.
    struct Filed
    {
        int mVertex;
        int mSector;
        int mLine;
        bool operator<(const Filed& pOther) const
        {
            if (mVertex != pOther.mVertex) return mVertex < pOther.mVertex;
            if (mSector != pOther.mSector) return mSector < pOther.mSector;
            return mLine < pOther.mLine;
        }
    };
    std::vector<Filed> tFiled;
    for (size_t i = 0; i < mLinedefs.size(); i++) {
        const UDMFLinedef& rLine = mLinedefs[i];
        const int tFront = SectorOfSide(mSidedefs, mSectors.size(), rLine.mSideFront);
        const int tBack = SectorOfSide(mSidedefs, mSectors.size(), rLine.mSideBack);
        for (int tEnd = 0; tEnd < 2; tEnd++) {
            const int tVertex = tEnd == 0 ? rLine.mV1 : rLine.mV2;
            // A line from a vertex to itself is filed there once.
            if (!IsInTable(tVertex, mVertices.size()) || (tEnd == 1 && rLine.mV1 == rLine.mV2)) continue;
            if (tFront != -1) tFiled.push_back({tVertex, tFront, static_cast<int>(i)});
            // A line with the same sector on both sides is filed once for that sector, so no run
            // holds a line twice.
            if (tBack != -1 && tBack != tFront) tFiled.push_back({tVertex, tBack, static_cast<int>(i)});
        }
    }
    std::sort(tFiled.begin(), tFiled.end());
    mTraceLines.resize(tFiled.size());
    mTraceNextLive.resize(tFiled.size());
    mTraceRuns.clear();
    mTraceRunsAtVertex.assign(mVertices.size() + 1, 0);
    for (size_t k = 0; k < tFiled.size(); k++) {
        mTraceLines[k] = tFiled[k].mLine;
        mTraceNextLive[k] = static_cast<int>(k);
        if (k == 0 || tFiled[k].mVertex != tFiled[k - 1].mVertex || tFiled[k].mSector != tFiled[k - 1].mSector) {
            mTraceRuns.push_back({tFiled[k].mSector, static_cast<int>(k), static_cast<int>(k)});
            // The run is counted one entry past its vertex, so that the running sum below turns
            // counts into start positions. Three vertices with 2, 0 and 3 runs give 0, 2, 0, 3
            // here and 0, 2, 2, 5 after the sum: vertex 1 has an empty range and vertex 2 owns
            // runs 2 to 4.
            mTraceRunsAtVertex[static_cast<size_t>(tFiled[k].mVertex) + 1]++;
        }
        mTraceRuns.back().mEnd = static_cast<int>(k) + 1;
    }
    for (size_t v = 0; v < mVertices.size(); v++) mTraceRunsAtVertex[v + 1] += mTraceRunsAtVertex[v];
}

// With the vertex table empty, its size can no longer equal the vertex count plus one, and
// GetConnectingLinedef goes back to scanning all the linedefs.
void WADFile::ReleaseTraceRuns()
{
    mTraceRunsAtVertex.clear();
    mTraceRuns.clear();
    mTraceLines.clear();
    mTraceNextLive.clear();
}

// Follows lines facing pSector from the start linedef until it comes round to that linedef again,
// then turns the line sequence into corners. The caller owns the returned polygon. A trace that
// does not close returns null, yet the sides and counts it used up on the way stay used up.
WAD_FloorPoly* WADFile::ScanPolygon(int pOutlineNumber, int pStartLinedef, int pSector, int* pCounters)
{
    if (!IsInTable(pStartLinedef, mLinedefs.size()) || !IsInTable(pSector, mSectors.size()) || !pCounters) return nullptr;

    // This step's trace is quiet. Inside a quiet level (the floor pass opens one) a
    // second changes no output, so none is opened there: it would cost two
    // allocations per outline.
    const bool tOpensLevel = DebugManager::IsPrinting();
    if (tOpensLevel) DebugManager::PushPrint(false, "Scanning linedef polygon, start at %i\n", pStartLinedef);
    std::vector<int> tLines;
    tLines.reserve(16);
    tLines.push_back(pStartLinedef);
    int tCurrent = pStartLinedef;
    int tPrevious = -1;
    bool tClosed = false;
    bool tFrontFree = true;
    bool tBackFree = true;
    int tOtherSector = -1;
    bool tSingleOtherSector = true;
    auto tNoteOtherSector = [&](int pOther) {
        if (tOtherSector == -1) tOtherSector = pOther;
        else if (tOtherSector != pOther) tSingleOtherSector = false;
    };

    // Each step tries the first vertex of the current line and then the second, so either
    // direction of a linedef will do. The loop must end: every line taken loses its side facing
    // pSector and cannot be taken again in this trace.
    while (true) {
        int tShared = mLinedefs[tCurrent].mV1;
        int tNext = GetConnectingLinedef(tShared, tCurrent, tPrevious, pSector, pCounters);
        if (tNext == -1) {
            tShared = mLinedefs[tCurrent].mV2;
            tNext = GetConnectingLinedef(tShared, tCurrent, tPrevious, pSector, pCounters);
        }
        if (tNext == pStartLinedef) {
            tClosed = true;
            // The start line gives up one use here but keeps its side numbers. A two-sided start
            // goes from 2 to 1, which leaves it available for the sector on its other side.
            pCounters[pStartLinedef]--;
            break;
        }
        if (tNext == -1) break;

        tPrevious = tCurrent;
        tCurrent = tNext;
        pCounters[tCurrent]--;
        UDMFLinedef& rLine = mLinedefs[tCurrent];
        if (IsInTable(rLine.mSideFront, mSidedefs.size())) {
            if (mSidedefs[rLine.mSideFront].mSector == pSector) {
                // Clearing the side marks it as traced for this sector, so later traces cannot
                // take it again. The opposite side is left for the neighbouring sector.
                rLine.mSideFront = -1;
                tFrontFree = false;
            } else {
                tNoteOtherSector(mSidedefs[rLine.mSideFront].mSector);
            }
        }
        if (!IsInTable(rLine.mSideBack, mSidedefs.size())) {
            tOtherSector = -2;
            tSingleOtherSector = false;
        } else if (mSidedefs[rLine.mSideBack].mSector == pSector) {
            rLine.mSideBack = -1;
            tBackFree = false;
        } else {
            tNoteOtherSector(mSidedefs[rLine.mSideBack].mSector);
        }
        tLines.push_back(tCurrent);
        DebugManager::Print(" Next line is %i, sharing vertex %i, inv %i.\n", tCurrent, tShared, pCounters[tCurrent]);
    }

    if (!tClosed) {
        if (tOpensLevel) DebugManager::PopPrint("Polygon completed.\n");
        return nullptr;
    }

    WAD_FloorPoly* nPolygon = new WAD_FloorPoly();
    nPolygon->mOutlineNumber = pOutlineNumber;
    DebugManager::Print("Created polygon %2i/%2i with properties %i %i, %i - %i\n", pOutlineNumber, pSector, tFrontFree, tBackFree,
                        tSingleOtherSector, tOtherSector);
    DebugManager::Print(" Polygon has %i lines and %i sides\n", static_cast<int>(tLines.size()), static_cast<int>(tLines.size()));
    // A closed outline of n lines gets n + 1 corners, the last one coming back to the first.
    nPolygon->AllocVertices(static_cast<int>(tLines.size()) + 1);

    // An absent vertex leaves its corner at the reset value.
    auto tCopyVertex = [&](int pCorner, int pVertex) {
        if (IsInTable(pVertex, mVertices.size())) nPolygon->mVertices[pCorner] = mVertices[pVertex];
    };
    const UDMFLinedef& rStart = mLinedefs[pStartLinedef];
    tCopyVertex(0, rStart.mV1);
    tCopyVertex(1, rStart.mV2);
    int tRunningEnd = rStart.mV2;
    for (size_t i = 1; i < tLines.size(); i++) {
        const UDMFLinedef& rLine = mLinedefs[tLines[i]];
        if (rLine.mV1 == tRunningEnd) {
            tCopyVertex(static_cast<int>(i) + 1, rLine.mV2);
            tRunningEnd = rLine.mV2;
        } else if (rLine.mV2 == tRunningEnd) {
            tCopyVertex(static_cast<int>(i) + 1, rLine.mV1);
            tRunningEnd = rLine.mV1;
        } else if (i == 1) {
            // The trace left the start linedef through its first vertex.
            std::swap(nPolygon->mVertices[0], nPolygon->mVertices[1]);
            tRunningEnd = rStart.mV1;
            i--;
        }
    }

    nPolygon->mSectorIndex = pSector;
    const UDMFSector& rSector = mSectors[pSector];
    DebugManager::Print(" Iterated across the polygon!\n");
    DebugManager::Print(" Looking up floor for %i\n", pSector);
    nPolygon->rFloorTexture = GetFlatTexture(rSector.mTextureFloor);
    // A missing flat is reported and the outline is still returned. Without a floor texture, a
    // piece is left out of the floor array at the end of the pass.
    if (!nPolygon->rFloorTexture) ReportLimited("Warning: Flat %s was not found!\n", rSector.mTextureFloor);
    DebugManager::Print(" Looking up ceiling for %i\n", pSector);
    nPolygon->rCeilingTexture = GetFlatTexture(rSector.mTextureCeiling);
    if (!nPolygon->rCeilingTexture) ReportLimited("Warning: Flat %s was not found!\n", rSector.mTextureCeiling);
    DebugManager::Print(" Storing height data.\n");
    nPolygon->mFloorHeight = static_cast<int16_t>(rSector.mHeightFloor);
    nPolygon->mCeilingHeight = static_cast<int16_t>(rSector.mHeightCeiling);
    DebugManager::Print(" Forcing right-handedness.\n");
    ForceRightHandednessFP(nPolygon);
    DebugManager::Print("Polygon completed.\n");
    if (tOpensLevel) DebugManager::PopPrint("Polygon completed.\n");
    return nPolygon;
}

namespace {

// The progress figures of a walk over n outlines, printed when there are more than 10.
void PrintProgress(int pPosition, int pTotal)
{
    if (pTotal <= 10 || pPosition <= 0) return;
    const int tStep = pTotal / 10;
    // Prints about every tenth of the way: with 25 outlines the step is 2, and position 4 prints
    // 100 * 4 / 25 + 1 = 17.
    if (tStep > 0 && pPosition % tStep == 0) DebugManager::Print("%i ", 100 * pPosition / pTotal + 1);
}

} // namespace

// Runs the whole floor pass in a fixed order: trace, check outlines against one another, cut up
// what can be cut, cover the rest with grid cells, then copy the pieces to mFloors. Tracing uses
// up the sides in mLinedefs, so a second run needs fresh line tables.
void WADFile::PrecacheFloors()
{
    DebugManager::PushPrint(false, "[Precache Floor Polys] Begin with %i linedefs, %i sidedefs, %i sectors.\n",
                            static_cast<int>(mLinedefs.size()), static_cast<int>(mSidedefs.size()), static_cast<int>(mSectors.size()));

    DebugManager::Print("Building involvement array.\n");
    std::vector<int> tCounters(mLinedefs.size(), 0);
    for (size_t i = 0; i < mLinedefs.size(); i++) {
        const UDMFLinedef& rLine = mLinedefs[i];
        // The count is how many outlines may still use the line: 1 without a valid back side, 2
        // with one, and 0 when both sides face the same sector, since such a line bounds nothing.
        tCounters[i] = 1;
        if (IsInTable(rLine.mSideBack, mSidedefs.size())) {
            tCounters[i] = 2;
            if (IsInTable(rLine.mSideFront, mSidedefs.size()) &&
                mSidedefs[rLine.mSideFront].mSector == mSidedefs[rLine.mSideBack].mSector) {
                tCounters[i] = 0;
            }
        }
    }
    mTraceLineTests = 0;
    BuildTraceRuns();

    DebugManager::Print("Setting up temporary lists.\n");
    BirchLinkedList tPieces(false);
    std::vector<WAD_FloorPoly*> tOutlines;
    int* rCounters = tCounters.empty() ? nullptr : tCounters.data();

    DebugManager::Print("Iterating across linedefs.\n");
    int tOutlineNumber = 0;
    auto tTrace = [&](int pLine, int pSector) {
        if (WAD_FloorPoly* rOutline = ScanPolygon(tOutlineNumber, pLine, pSector, rCounters)) {
            tOutlines.push_back(rOutline);
            tOutlineNumber++;
        }
    };
    for (size_t i = 0; i < mLinedefs.size(); i++) {
        if (tCounters[i] == 0) continue;
        const int tLine = static_cast<int>(i);
        const int tFrontSector = SectorOfSide(mSidedefs, mSectors.size(), mLinedefs[i].mSideFront);
        if (tFrontSector != -1) tTrace(tLine, tFrontSector);
        // The back sector is read after the front trace, and both are read afresh for each line,
        // because earlier traces may have cleared either side. A cleared side gives -1 and starts
        // no trace.
        const int tBackSector = SectorOfSide(mSidedefs, mSectors.size(), mLinedefs[i].mSideBack);
        if (tBackSector != -1 && tBackSector != tFrontSector) tTrace(tLine, tBackSector);
    }
    ReleaseTraceRuns();

    DebugManager::Print("%i unique polygons stored. Begin checking for internal polys.\n", static_cast<int>(tOutlines.size()));
    BirchLinkedList tOutlineList(false);
    for (WAD_FloorPoly* rOutline : tOutlines) tOutlineList.AddElementAsTail("X", rOutline);
    for (size_t j = 0; j < tOutlines.size(); j++) {
        PrintProgress(static_cast<int>(j), static_cast<int>(tOutlines.size()));
        // This waits until all the outlines are traced, because each one is handed the complete
        // list.
        CheckInternalPolygons(tOutlines[j], &tOutlineList);
    }
    DebugManager::Print("\n");
    DebugManager::Print("Mark and remove unused internal polygons.\n");
    DebugManager::Print("Marked and removed unused internal polygons.\n");

    DebugManager::Print("Run reprocess on %i polygons...\n", tOutlineList.GetListSize());
    if (mSectorOutlines) mSectorOutlines->ClearList();
    BirchLinkedList tLeft(false);
    for (size_t j = 0; j < tOutlines.size(); j++) {
        PrintProgress(static_cast<int>(j), static_cast<int>(tOutlines.size()));
        WAD_FloorPoly* rOutline = tOutlines[j];
        // The copy is taken before reprocessing, so the stored outline does not depend on what
        // that step does to the original.
        WAD_FloorPoly* tClone = rOutline->Clone();
        if (mSectorOutlines) mSectorOutlines->AddElementAsTail("X", tClone, &WAD_FloorPoly::DeleteThis);
        ReprocessPolygon(rOutline, &tPieces);
        if (rOutline->mProcessed) {
            // An outline that reprocessing has dealt with keeps its shape in mSectorOutlines but
            // loses its textures there. The others keep theirs and go on to the mesh builder.
            tClone->rFloorTexture = nullptr;
            tClone->rCeilingTexture = nullptr;
        } else {
            tLeft.AddElementAsTail("X", rOutline);
        }
        // Without an outline list nothing else holds the copy, so it is freed at once.
        if (!mSectorOutlines) delete tClone;
    }
    DebugManager::Print("\n");

    DebugManager::Print("Run binary mesh builder on %i polygons.\n", tLeft.GetListSize());
    // Every cell of the grid asks which outline lies under it.
    if (tLeft.GetListSize() > 0) BuildOutlineLocator();
    BirchLinkedList* tMesh = BuildBinaryMesh(&tLeft);
    ReleaseLocators();
    DebugManager::Print("Merging mesh list.\n");
    if (tMesh) {
        for (BirchLinkedListEntry* rEntry = tMesh->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tPieces.AddElementAsTail("X", rEntry->rData);
        }
        // The cells now belong to the piece list.
        tMesh->SetDeallocation(false);
        delete tMesh;
    }
    DebugManager::Print("Cleaning up after binary mesh builder.\n");

    // Everything the pass made is freed once, at the end: outlines (pieces or not),
    // ears and cells.
    std::vector<WAD_FloorPoly*> tMade(tOutlines);
    // Pieces are gathered before the filter below, so those that fail it are freed as well.
    for (BirchLinkedListEntry* rEntry = tPieces.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tMade.push_back(static_cast<WAD_FloorPoly*>(rEntry->rData));
    }

    DebugManager::Print("Removing illegal polygons.\n");
    std::vector<const WAD_FloorPoly*> tKept;
    for (BirchLinkedListEntry* rEntry = tPieces.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WAD_FloorPoly* rPiece = static_cast<const WAD_FloorPoly*>(rEntry->rData);
        // The floor texture alone decides; a piece without a ceiling texture is kept.
        if (rPiece->rFloorTexture) tKept.push_back(rPiece);
    }

    DebugManager::Print("Cloning and storing polygons.\n");
    mFloors.clear();
    mFloors.resize(tKept.size());
    for (size_t i = 0; i < tKept.size(); i++) {
        const WAD_FloorPoly* rPiece = tKept[i];
        WAD_FloorPoly& rFloor = mFloors[i];
        rFloor.Initialize();
        rFloor.mSectorIndex = rPiece->mSectorIndex;
        rFloor.mFloorHeight = rPiece->mFloorHeight;
        rFloor.mCeilingHeight = rPiece->mCeilingHeight;
        rFloor.AllocVertices(rPiece->GetVertexCount());
        rFloor.mVertices = rPiece->mVertices;
        rFloor.rFloorTexture = rPiece->rFloorTexture;
        rFloor.rCeilingTexture = rPiece->rCeilingTexture;
    }

    DebugManager::Print("Floor polys scanned: %i\n", static_cast<int>(mFloors.size()));
    // An empty result leaves the flag as it was instead of clearing it.
    if (!mFloors.empty()) mFloorsReady = true;
    // An outline can also be in the piece list, so its pointer may appear twice. Sorting brings
    // equal pointers together for unique, which prevents a double delete. The deletes come last
    // because the copying above still reads the pieces.
    std::sort(tMade.begin(), tMade.end());
    tMade.erase(std::unique(tMade.begin(), tMade.end()), tMade.end());
    for (WAD_FloorPoly* rPolygon : tMade) delete rPolygon;
    DebugManager::PopPrint("[Precache Floor Polys] Completed\n");
}

// Picks the height by priority. A height on the corner itself wins, then, for floors, a sloping
// line at the corner, then the sector's flat height. Ceilings skip the slope step. A null polygon
// or an index out of range gives 0.
float WADFile::GetCorrectZ(const WAD_FloorPoly* pPolygon, int pVertexIndex, bool pFloor)
{
    if (!pPolygon || !IsInTable(pVertexIndex, pPolygon->mVertices.size()) || !IsInTable(pPolygon->mSectorIndex, mSectors.size())) {
        return 0.0f;
    }
    const UDMFVertex& rCorner = pPolygon->mVertices[pVertexIndex];
    const UDMFSector& rSector = mSectors[pPolygon->mSectorIndex];
    if (!pFloor) return rCorner.mHasZCeiling ? rCorner.mZCeiling : static_cast<float>(rSector.mHeightCeiling);
    if (rCorner.mHasZFloor) return rCorner.mZFloor;

    // The floor of the sector across a plane-aligned line at the corner, when the line
    // slopes this polygon's sector.
    auto tSlopedFloor = [&](const UDMFLinedef& rLine, float& rHeight) {
        const int tFront = SectorOfSide(mSidedefs, mSectors.size(), rLine.mSideFront);
        const int tBack = SectorOfSide(mSidedefs, mSectors.size(), rLine.mSideBack);
        // A value of 1 slopes the front sector to meet the back one, and other values do the
        // reverse. If the front sector is this polygon's and the back floor is at 64, the corner
        // gets 64. Zero would count as the reverse case, so lines without alignment have to be
        // filtered out beforehand.
        if (rLine.mPlaneAlignFloor == 1) {
            if (tFront != pPolygon->mSectorIndex || tBack == -1) return false;
            rHeight = static_cast<float>(mSectors[tBack].mHeightFloor);
            return true;
        }
        if (tFront == pPolygon->mSectorIndex || tBack != pPolygon->mSectorIndex || tFront == -1) return false;
        rHeight = static_cast<float>(mSectors[tFront].mHeightFloor);
        return true;
    };
    float tSloped = 0.0f;
    // Once the slope index is built its answer is final: if no line at the corner applies, the
    // flat height is returned without the full scan below.
    if (mSlopeLinesBuilt) {
        if (const std::vector<int>* rLines = SlopeLinesAt(rCorner.mX, rCorner.mY)) {
            for (int tLine : *rLines) {
                mSlopeLineTests++;
                if (tSlopedFloor(mLinedefs[static_cast<size_t>(tLine)], tSloped)) return tSloped;
            }
        }
        return static_cast<float>(rSector.mHeightFloor);
    }
    for (const UDMFLinedef& rLine : mLinedefs) {
        mSlopeLineTests++;
        if (rLine.mPlaneAlignFloor == 0 || !IsInTable(rLine.mSideBack, mSidedefs.size())) continue;
        // Corners are copies and carry no vertex number, so the line's ends are compared with the
        // corner as vertices, not by index. The first line in table order that applies decides the
        // height.
        const bool tTouches = (IsInTable(rLine.mV1, mVertices.size()) && mVertices[rLine.mV1].CompareTo(rCorner)) ||
                              (IsInTable(rLine.mV2, mVertices.size()) && mVertices[rLine.mV2].CompareTo(rCorner));
        if (tTouches && tSlopedFloor(rLine, tSloped)) return tSloped;
    }
    return static_cast<float>(rSector.mHeightFloor);
}
