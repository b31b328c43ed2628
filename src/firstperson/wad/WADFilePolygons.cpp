// Cutting traced outlines into pieces of at most four corners, one ear at a time
// (the sharpest legal tip first), with the corner cleaning and orientation it relies
// on, and the operations on polygons lying inside others.
#include "firstperson/wad/WADFile.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/math/HitDetection.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Cuts sector outlines into small floor pieces by clipping ears. ReprocessPolygon drives it: it
// drops straight corners, turns the outline right-handed and, for more than four corners, calls
// MakeMonotone repeatedly, each call taking the one ear that FindNarrowestCut picks. xStaticArea
// holds the outline's area and xRunningArea that of the ears cut so far; a cut passes only if
// ears, tip and rest add up exactly, so one outline must be finished before the next begins. The
// working corners are borrowed from the polygon's own array, while ears own copies.
float WADFile::xStaticArea = 0.0f;
float WADFile::xRunningArea = 0.0f;

namespace {

// Not 2 pi and pi to the last bit: the ear test has always used these.
constexpr float cxFullTurn = 6.283185f;
constexpr float cxHalfTurn = 3.1415925f;
// In radians: about one unit sideways over a run of 1000.
constexpr float cxStraightTolerance = 0.001f;

// For lists that own copies made with new. Corners borrowed from a polygon's array must not be
// added with it, as the vector owns them.
void DeleteVertex(void* pVertex)
{
    delete static_cast<UDMFVertex*>(pVertex);
}

// A fixed run of values, held in place when short (as outlines mostly are) so the
// passes over corners allocate nothing; it may only shrink from the end.
template <typename T, size_t N>
class ShortRun
{
public:
    // Up to N values stay in mInline, so with N at 32 a run of 33 goes to the heap. Filling every
    // slot also covers the heap array, where new leaves plain values unset.
    ShortRun(size_t pCount, T pFill) : mCount(pCount)
    {
        if (pCount > N) {
            mSpill.reset(new T[pCount]);
            rData = mSpill.get();
        }
        for (size_t i = 0; i < pCount; i++) rData[i] = pFill;
    }
    // rData may point into the object's own mInline, so a copied pointer would lead into the other
    // run's storage.
    ShortRun(const ShortRun&) = delete;
    ShortRun& operator=(const ShortRun&) = delete;
    size_t size() const { return mCount; }
    T& operator[](size_t pSlot) { return rData[pSlot]; }
    const T& operator[](size_t pSlot) const { return rData[pSlot]; }
    T* begin() { return rData; }
    T* end() { return rData + mCount; }
    const T* begin() const { return rData; }
    const T* end() const { return rData + mCount; }
    void Truncate(size_t pCount)
    {
        if (pCount < mCount) mCount = pCount;
    }

private:
    T mInline[N];
    std::unique_ptr<T[]> mSpill;
    T* rData = mInline;
    size_t mCount = 0;
};

constexpr size_t cxShortOutline = 32;
using CornerRun = ShortRun<UDMFVertex*, cxShortOutline>;

// The corners of a list in order, for lookups by slot.
class CornersOf : public CornerRun
{
public:
    // Borrows the pointers as they stand now: removing an entry from the list does not shorten
    // this run, and a freed corner leaves its pointer dangling here. A null list gives an empty
    // run.
    explicit CornersOf(BirchLinkedList* pCorners) : CornerRun(pCorners ? static_cast<size_t>(pCorners->GetListSize()) : 0, nullptr)
    {
        size_t i = 0;
        for (BirchLinkedListEntry* rEntry = pCorners ? pCorners->GetHeadEntry() : nullptr; rEntry && i < size(); rEntry = rEntry->rNext) {
            (*this)[i++] = static_cast<UDMFVertex*>(rEntry->rData);
        }
    }
};

// A list owning fresh copies of the corners.
BirchLinkedList* CopyList(std::initializer_list<const UDMFVertex*> pCorners)
{
    BirchLinkedList* nList = new BirchLinkedList(true);
    for (const UDMFVertex* rCorner : pCorners) nList->AddElementAsTail("X", new UDMFVertex(*rCorner), &DeleteVertex);
    return nList;
}

// The shoelace area of the corners without one slot (-1 for none), summed in the
// order the shared area helpers use, so results compare exactly with theirs; it only
// saves their slot-by-slot lookups.
float ShoelaceWithout(const CornerRun& pCorners, int pSkipSlot)
{
    // Walks the ring without building a shorter list, holding tFirst back for the closing pair.
    // For the square (0,0), (4,0), (4,4), (0,4) without slot 3 the sums are 16 and 0, which gives
    // 8. A single corner pairs with itself and gives 0.
    int tFirst = -1;
    int tPrevious = -1;
    float tSumA = 0.0f;
    float tSumB = 0.0f;
    auto tPair = [&](int pFrom, int pTo) {
        tSumA += pCorners[pFrom]->mX * pCorners[pTo]->mY;
        tSumB += pCorners[pFrom]->mY * pCorners[pTo]->mX;
    };
    for (int i = 0; i < static_cast<int>(pCorners.size()); i++) {
        if (i == pSkipSlot) continue;
        if (tFirst < 0) tFirst = i;
        if (tPrevious >= 0) tPair(tPrevious, i);
        tPrevious = i;
    }
    if (tFirst >= 0) tPair(tPrevious, tFirst);
    return fabsf((tSumA - tSumB) / 2.0f);
}

// The turn at B from the heading A to B to the heading B to C, folded into one full turn. (0,0),
// (4,0), (4,4) gives about 1.571, and the same corner bent the other way gives about 4.712. The
// closer it comes to half a turn from below, the sharper the tip.
float TipAngle(const UDMFVertex& pA, const UDMFVertex& pB, const UDMFVertex& pC)
{
    float tAngle = atan2f(pC.mY - pB.mY, pC.mX - pB.mX) - atan2f(pB.mY - pA.mY, pB.mX - pA.mX);
    while (tAngle > cxFullTurn) tAngle -= cxFullTurn;
    while (tAngle < 0.0f) tAngle += cxFullTurn;
    return tAngle;
}

// The cross product of the two sides at B: (0,0), (4,0), (4,4) gives 16. Zero means a straight
// run, a fold back or a repeated corner.
float Turn(const UDMFVertex& pA, const UDMFVertex& pB, const UDMFVertex& pC)
{
    return (pB.mX - pA.mX) * (pC.mY - pB.mY) - (pB.mY - pA.mY) * (pC.mX - pB.mX);
}

// Reverses the order of a list's entries by swapping their values end for end.
void ReverseEntries(BirchLinkedList* pList)
{
    BirchLinkedListEntry* rFront = pList->GetHeadEntry();
    BirchLinkedListEntry* rBack = rFront;
    while (rBack && rBack->rNext) rBack = rBack->rNext;
    // The two pointers meet on one entry for an odd count and pass each other for an even one;
    // either ends the swaps. The deletion function moves with its value, or the wrong values would
    // be freed in a mixed list.
    while (rFront && rBack && rFront != rBack && rFront->rPrev != rBack) {
        std::swap(rFront->rData, rBack->rData);
        std::swap(rFront->rDeletionFunc, rBack->rDeletionFunc);
        rFront = rFront->rNext;
        rBack = rBack->rPrev;
    }
}

// One pass of the bisector check over the corners: marks each lying on the line from
// the last corner kept to the next; true when any was marked.
bool MarkBisectors(const CornerRun& pCorners, ShortRun<bool, cxShortOutline>& sGone)
{
    const int tCount = static_cast<int>(pCorners.size());
    bool tRemoved = false;
    // The last corner serves as the one before slot 0. It is not judged yet, so it may still be
    // marked at the end of the same pass.
    int tPrevious = tCount - 1;
    for (int i = 0; i < tCount; i++) {
        int tNext = i + 1;
        if (tNext >= tCount) {
            // The last corner closes on the first one still kept. The search stops at the last
            // slot at the latest, since that is not marked yet.
            tNext = 0;
            while (sGone[tNext]) tNext++;
        }
        const UDMFVertex& rPrev = *pCorners[tPrevious];
        const UDMFVertex& rCur = *pCorners[i];
        const UDMFVertex& rNext = *pCorners[tNext];
        // Raw angles: a side running along the negative x axis is not folded.
        if (fabsf(atan2f(rCur.mY - rPrev.mY, rCur.mX - rPrev.mX) - atan2f(rNext.mY - rPrev.mY, rNext.mX - rPrev.mX)) <
            cxStraightTolerance) {
            // tPrevious stays put, so a straight run is measured from one kept corner: of (0,0),
            // (2,0), (4,0), (4,4) the second goes, and the third is then judged from (0,0). A
            // corner equal to the next has the same two angles and goes too.
            sGone[i] = true;
            tRemoved = true;
        } else {
            tPrevious = i;
        }
    }
    return tRemoved;
}

// The bisector passes over corners held by slot; each corner must appear once.
void EliminateBisectorsInRun(CornerRun& sCorners)
{
    // Dropping a corner can leave its neighbours straight, so passes repeat until one marks
    // nothing. A flat outline can shrink to no corners at all.
    while (sCorners.size() > 0) {
        ShortRun<bool, cxShortOutline> tGone(sCorners.size(), false);
        if (!MarkBisectors(sCorners, tGone)) return;
        size_t tKept = 0;
        for (size_t i = 0; i < sCorners.size(); i++) {
            if (!tGone[i]) sCorners[tKept++] = sCorners[i];
        }
        sCorners.Truncate(tKept);
    }
}

// Counts the turns of the corners under the handedness messages: true when more turn
// left than right, so the corners are to be reversed.
template <typename CornerAt>
bool IsLeftHanded(size_t pCount, const CornerAt& pCornerAt)
{
    // This step's trace is quiet. Inside a quiet level (the floor pass opens one) a
    // second changes no output, so none is opened there: it would cost two
    // allocations per outline.
    const bool tOpensLevel = DebugManager::IsPrinting();
    if (tOpensLevel) DebugManager::PushPrint(false, "[Force Right Handedness]\n");
    int tTotal = 0;
    for (size_t i = 0; i < pCount; i++) {
        const float tTurn = Turn(pCornerAt(i), pCornerAt((i + 1) % pCount), pCornerAt((i + 2) % pCount));
        if (tTurn < 0.0f) tTotal--;
        else if (tTurn > 0.0f) tTotal++;
    }
    // Turns are counted, not added up: an L with five turns one way and one the other scores 4. A
    // tie leaves the order alone.
    const bool tLeft = tTotal < 0;
    if (tLeft) DebugManager::Print("This polygon is left handed!\n");
    else DebugManager::Print("Polygon was already right handed.\n");
    if (tOpensLevel) DebugManager::PopPrint("[Force Right Handedness] Complete\n");
    return tLeft;
}

// Replaces a polygon's corners with copies of these.
template <typename Corners>
void ReuploadCorners(WAD_FloorPoly* pPolygon, const Corners& pCorners)
{
    // The corners may be views into the array being replaced: copy them out first.
    ShortRun<UDMFVertex, cxShortOutline> tCopies(pCorners.size(), UDMFVertex());
    size_t tSlot = 0;
    for (const UDMFVertex* rCorner : pCorners) tCopies[tSlot++] = *rCorner;
    pPolygon->AllocVertices(static_cast<int>(tCopies.size()));
    std::copy(tCopies.begin(), tCopies.end(), pPolygon->mVertices.begin());
}

} // namespace

float Lowest(float pA, float pB)
{
    return pB > pA ? pA : pB;
}

float Highest(float pA, float pB)
{
    return pA > pB ? pA : pB;
}

// The list only borrows: its entries point into mVertices and go stale when that vector is resized
// or replaced. The caller frees the list.
BirchLinkedList* WADFile::GetPolygonData(WAD_FloorPoly* pPolygon)
{
    if (!pPolygon) return nullptr;
    BirchLinkedList* nList = new BirchLinkedList(false);
    for (UDMFVertex& rCorner : pPolygon->mVertices) nList->AddElementAsTail("X", &rCorner);
    return nList;
}

void WADFile::ReuploadPolygonData(WAD_FloorPoly* pPolygon, BirchLinkedList* pCorners)
{
    if (!pPolygon || !pCorners) return;
    ReuploadCorners(pPolygon, CornersOf(pCorners));
}

// Makes the same passes as EliminateBisectorsInRun on the list itself. Corners are removed by
// pointer, so each may stand in the list only once, and the run is taken afresh for every pass
// because it does not follow the removals.
void WADFile::EliminateBisectors(BirchLinkedList* pCorners)
{
    if (!pCorners) return;
    while (true) {
        const CornersOf tCorners(pCorners);
        const size_t tCount = tCorners.size();
        if (tCount < 1) return;
        ShortRun<bool, cxShortOutline> tGone(tCount, false);
        if (!MarkBisectors(tCorners, tGone)) return;
        for (size_t i = 0; i < tCount; i++) {
            if (tGone[i]) pCorners->RemoveElementP(tCorners[i]);
        }
    }
}

void WADFile::ForceRightHandedness(BirchLinkedList* pCorners)
{
    if (!pCorners || pCorners->GetListSize() <= 2) return;
    const CornersOf tCorners(pCorners);
    if (IsLeftHanded(tCorners.size(), [&](size_t pSlot) -> const UDMFVertex& { return *tCorners[pSlot]; })) ReverseEntries(pCorners);
}

void WADFile::ForceRightHandednessFP(WAD_FloorPoly* pPolygon)
{
    if (!pPolygon || pPolygon->mVertices.size() <= 2) return;
    std::vector<UDMFVertex>& rCorners = pPolygon->mVertices;
    if (IsLeftHanded(rCorners.size(), [&](size_t pSlot) -> const UDMFVertex& { return rCorners[pSlot]; })) {
        std::reverse(rCorners.begin(), rCorners.end());
    }
}

// Only result 1 counts as a crossing, so a side parallel to the line, even one lying on it, does
// not.
bool WADFile::DoesLineCrossAnyOther(float pX1, float pY1, float pX2, float pY2, BirchLinkedList* pCorners)
{
    if (!pCorners) return false;
    // The sides are walked on the list itself: a copy of the corners for each test
    // would cost as much as the test.
    BirchLinkedListEntry* rHead = pCorners->GetHeadEntry();
    for (BirchLinkedListEntry* rEntry = rHead; rEntry; rEntry = rEntry->rNext) {
        const UDMFVertex& rA = *static_cast<const UDMFVertex*>(rEntry->rData);
        const UDMFVertex& rB = *static_cast<const UDMFVertex*>((rEntry->rNext ? rEntry->rNext : rHead)->rData);
        auto tIsEnd = [&](const UDMFVertex& pCorner) {
            return (pCorner.mX == pX1 && pCorner.mY == pY1) || (pCorner.mX == pX2 && pCorner.mY == pY2);
        };
        // Sides that share an end with the line meet it there by nature, like those beside a tip.
        // Ends are compared by position, since the outline holds separate copies of the corners.
        if (tIsEnd(rA) || tIsEnd(rB)) continue;
        if (get_line_intersection(pX1, pY1, pX2, pY2, rA.mX, rA.mY, rB.mX, rB.mY, nullptr, nullptr) == 1) {
            DebugManager::Print(" Line %5.0f, %5.0f to %5.0f, %5.0f intersects or is colinear.\n", pX1, pY1, pX2, pY2);
            return true;
        }
    }
    DebugManager::Print(" Line %5.0f, %5.0f to %5.0f, %5.0f is okay.\n", pX1, pY1, pX2, pY2);
    return false;
}

// Tests all three sides of the ear against each side of each polygon and, unlike
// DoesLineCrossAnyOther, makes no exception for shared ends. Without a list nothing can be cut;
// ReprocessPolygon has MakeMonotone run that way.
bool CutsAnyAdditionalPolys(const UDMFVertex& pA, const UDMFVertex& pB, const UDMFVertex& pC, BirchLinkedList* pPolygons)
{
    if (!pPolygons) return false;
    for (BirchLinkedListEntry* rEntry = pPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WAD_FloorPoly* rPolygon = static_cast<const WAD_FloorPoly*>(rEntry->rData);
        const size_t tCount = rPolygon->mVertices.size();
        for (size_t i = 0; i < tCount; i++) {
            const UDMFVertex& rS = rPolygon->mVertices[i];
            const UDMFVertex& rE = rPolygon->mVertices[(i + 1) % tCount];
            const UDMFVertex* const tSegments[3][2] = {{&pA, &pB}, {&pB, &pC}, {&pA, &pC}};
            for (const auto& rSegment : tSegments) {
                if (get_line_intersection(rSegment[0]->mX, rSegment[0]->mY, rSegment[1]->mX, rSegment[1]->mY, rS.mX, rS.mY, rE.mX,
                                          rE.mY, nullptr, nullptr) == 1) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Gives the ear's area, or 0 for a cut that is not allowed, so callers test for more than 0.
// sAngle is filled even when the cut is refused, but not without an outline.
float IsLegalCut(const UDMFVertex& pA, const UDMFVertex& pB, const UDMFVertex& pC, BirchLinkedList* pOutlineCopy, float* sAngle)
{
    if (!pOutlineCopy) return 0.0f;
    const float tAngle = TipAngle(pA, pB, pC);
    if (sAngle) *sAngle = tAngle;
    // At half a turn or more the corner bends inward and its triangle is no part of the outline; 0
    // is a straight corner without area.
    if (tAngle >= cxHalfTurn || tAngle == 0.0f) return 0.0f;
    if (WADFile::DoesLineCrossAnyOther(pA.mX, pA.mY, pC.mX, pC.mY, pOutlineCopy)) return 0.0f;
    if (WADFile::DoesLineCrossAnyOther(pB.mX, pB.mY, pA.mX, pA.mY, pOutlineCopy)) return 0.0f;
    if (WADFile::DoesLineCrossAnyOther(pB.mX, pB.mY, pC.mX, pC.mY, pOutlineCopy)) return 0.0f;
    return AreaOfTriangle(pA.mX, pA.mY, pB.mX, pB.mY, pC.mX, pC.mY);
}

int FindNarrowestCut(BirchLinkedList* pCorners, BirchLinkedList* pOutlineCopy, BirchLinkedList* pOtherPolygons)
{
    if (!pCorners || pCorners->GetListSize() <= 3 || !pOutlineCopy) return -1;
    const CornersOf tCorners(pCorners);
    const int tCount = static_cast<int>(tCorners.size());
    int tBest = -1;
    float tBestAngle = 0.0f;
    for (int i = 0; i < tCount; i++) {
        const UDMFVertex& rA = *tCorners[i == 0 ? tCount - 1 : i - 1];
        const UDMFVertex& rB = *tCorners[i];
        const UDMFVertex& rC = *tCorners[(i + 1) % tCount];
        // A tip no sharper than the best so far can never win, so the crossing tests
        // are spared; the choice is the same.
        if (!(TipAngle(rA, rB, rC) > tBestAngle)) continue;
        float tAngle = 0.0f;
        if (!(IsLegalCut(rA, rB, rC, pOutlineCopy, &tAngle) > 0.0f)) continue;
        if (CutsAnyAdditionalPolys(rA, rB, rC, pOtherPolygons)) continue;
        const float tRemaining = WADFile::xRunningArea + ShoelaceWithout(tCorners, i);
        // Ears so far, the rest and this tip must give back the full area. With nothing cut yet
        // and an area of 16, a tip of 2 leaving 14 passes, while one leaving 18 would take in
        // ground outside. The comparison is exact, so a rounding difference refuses the tip too.
        if (tRemaining + AreaOfTriangle(rA.mX, rA.mY, rB.mX, rB.mY, rC.mX, rC.mY) != WADFile::xStaticArea) continue;
        tBest = i;
        tBestAngle = tAngle;
    }
    return tBest;
}

// Cuts at most one ear per call. sSliced is set on a cut but not cleared otherwise, so the caller
// clears it first. pCorners loses the tip, pPieces receives a copy of the ear, and pOutlineCopy
// stays whole.
void WADFile::MakeMonotone(BirchLinkedList* pCorners, BirchLinkedList* pOutlineCopy, BirchLinkedList* pPieces, bool& sSliced,
                           BirchLinkedList* pOtherPolygons)
{
    if (!pCorners || !pPieces || !pOutlineCopy) return;
    const bool tOpensLevel = DebugManager::IsPrinting();
    if (tOpensLevel) DebugManager::PushPrint(false, "[Make Monotone] Beginning.\n");
    const int tCount = pCorners->GetListSize();
    const int tSlot = FindNarrowestCut(pCorners, pOutlineCopy, pOtherPolygons);
    if (tSlot == -1) {
        if (tOpensLevel) DebugManager::PopPrint("[Make Monotone] No further cuts can be made.\n");
        return;
    }
    const CornersOf tCorners(pCorners);
    const UDMFVertex* rA = tCorners[tSlot == 0 ? tCount - 1 : tSlot - 1];
    const UDMFVertex* rB = tCorners[tSlot];
    const UDMFVertex* rC = tCorners[(tSlot + 1) % tCount];
    BirchLinkedList* tEar = CopyList({rA, rB, rC});
    pPieces->AddElementAsTail("X", tEar, &BirchLinkedList::DeleteThis);
    // Without this the area test would come up short by the ear just cut and refuse the later
    // ones.
    xRunningArea += AreaOfPoly(tEar);
    DebugManager::Print("Cutting %i %i to %i %i to %i %i\n", static_cast<int>(rA->mX), static_cast<int>(rA->mY),
                        static_cast<int>(rB->mX), static_cast<int>(rB->mY), static_cast<int>(rC->mX), static_cast<int>(rC->mY));
    pCorners->RemoveElementI(tSlot);
    sSliced = true;
    if (tOpensLevel) DebugManager::PopPrint("[Make Monotone] Completed with a cut in slot %i. %i vertices are left.\n", tSlot,
                           pCorners->GetListSize());
}

void WADFile::ReprocessPolygon(WAD_FloorPoly* pPolygon, BirchLinkedList* pOutputList)
{
    if (!pPolygon || !pOutputList || pPolygon->mProcessed) return;
    // An outline that still has inner ones is passed over without the mark, so a later call can
    // take it once they are gone.
    if (pPolygon->rInternalPolygons && pPolygon->rInternalPolygons->GetListSize() > 0) return;
    // Marked before the enclosing outline is visited, so a loop of enclosing links comes to an
    // end.
    pPolygon->mProcessed = true;
    if (pPolygon->rEnclosingPolygon) ReprocessPolygon(pPolygon->rEnclosingPolygon, pOutputList);

    const bool tOpensLevel = DebugManager::IsPrinting();
    if (tOpensLevel) DebugManager::PushPrint(false, "[Reprocessing Polygon] with %i vertices.\n", pPolygon->GetVertexCount());
    DebugManager::Print("There are currently %i polygons active.\n", pOutputList->GetListSize());
    // The outline is cleaned and turned on a run of its own corners, as on the list
    // of them it is cut on; most are left with four corners or fewer and never need one.
    CornerRun tCleaned(pPolygon->mVertices.size(), nullptr);
    // These point into the polygon's own array, so mVertices must not be resized until the corners
    // are copied out again.
    for (size_t i = 0; i < tCleaned.size(); i++) tCleaned[i] = &pPolygon->mVertices[i];
    EliminateBisectorsInRun(tCleaned);
    if (tCleaned.size() > 2 && IsLeftHanded(tCleaned.size(), [&](size_t pSlot) -> const UDMFVertex& { return *tCleaned[pSlot]; })) {
        std::reverse(tCleaned.begin(), tCleaned.end());
    }

    const int tLeft = static_cast<int>(tCleaned.size());
    if (tLeft < 3) {
        // Nothing with area is left of a flat or folded outline.
        if (tOpensLevel) DebugManager::PopPrint("Completed\n");
        return;
    }
    // A pass may test every tip against every side, and there can be nearly as many passes as
    // corners, so the work grows with the cube of the count.
    const bool tTooLarge = tLeft > cxCutCornerLimit;
    if (tTooLarge) {
        ReportLimited("WADFile:ReprocessPolygon - Error, an outline of sector %i in map %s has %i corners, more than the %i "
                      "that are cut; it is kept whole as one piece.\n",
                      pPolygon->mSectorIndex, GetActiveMapName(), tLeft, cxCutCornerLimit);
    }
    if (tLeft <= 4 || tTooLarge) {
        ReuploadCorners(pPolygon, tCleaned);
        pOutputList->AddElementAsTail("X", pPolygon);
        if (tOpensLevel) DebugManager::PopPrint("Completed\n");
        return;
    }

    // tPieces will free this list but not its corners, which stay in pPolygon's array.
    BirchLinkedList* tCorners = new BirchLinkedList(false);
    for (UDMFVertex* rCorner : tCleaned) tCorners->AddElementAsTail("X", rCorner);
    // Cuts are judged against the whole cleaned outline, so it has to keep the corners that
    // MakeMonotone takes off the working list.
    BirchLinkedList* tOutlineCopy = new BirchLinkedList(true);
    for (const UDMFVertex* rCorner : CornersOf(tCorners)) tOutlineCopy->AddElementAsTail("X", new UDMFVertex(*rCorner), &DeleteVertex);
    // Measured after the cleaning, on the very list that is cut, so the exact area test starts
    // from the same corners. The running sum restarts with it, or ears of the previous outline
    // would count.
    xStaticArea = AreaOfPoly(tCorners);
    xRunningArea = 0.0f;
    BirchLinkedList tPieces(true);
    tPieces.AddElementAsTail("X", tCorners, &BirchLinkedList::DeleteThis);

    int tPasses = 0;
    while (true) {
        bool tSliced = false;
        MakeMonotone(tCorners, tOutlineCopy, &tPieces, tSliced, nullptr);
        ForceRightHandedness(tCorners);
        EliminateBisectors(tCorners);
        DebugManager::Print("Slice completed.\n");
        tPasses++;
        // Ends when four corners or fewer are left or no ear is legal; in the second case the rest
        // keeps more than four. Eight corners, with none turning straight on the way, take four
        // passes and give five pieces.
        if (!tSliced || tCorners->GetListSize() <= 4) break;
    }
    DebugManager::Print("Finished slicing poly in %i passes.\n", tPasses);
    delete tOutlineCopy;

    for (BirchLinkedListEntry* rEntry = tPieces.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        BirchLinkedList* rPiece = static_cast<BirchLinkedList*>(rEntry->rData);
        // The rest goes back into pPolygon itself. With fewer than three corners it is dropped,
        // and only the ears reach the output.
        if (rPiece == tCorners) {
            if (rPiece->GetListSize() < 3) continue;
            // The pointers in tCorners are stale after this; the ears have copies of their own and
            // are not affected.
            ReuploadPolygonData(pPolygon, rPiece);
            pOutputList->AddElementAsTail("X", pPolygon);
            continue;
        }
        // An ear becomes a polygon with the parent's sector, heights and textures; apart from its
        // corners, the other fields stay as the constructor leaves them.
        WAD_FloorPoly* nEar = new WAD_FloorPoly();
        nEar->mSectorIndex = pPolygon->mSectorIndex;
        nEar->mFloorHeight = pPolygon->mFloorHeight;
        nEar->mCeilingHeight = pPolygon->mCeilingHeight;
        nEar->rFloorTexture = pPolygon->rFloorTexture;
        nEar->rCeilingTexture = pPolygon->rCeilingTexture;
        ReuploadPolygonData(nEar, rPiece);
        pOutputList->AddElementAsTail("X", nEar);
    }
    DebugManager::Print("After splitting, there are %i polygons.\n", pOutputList->GetListSize());
    DebugManager::Print("1 poly became %i polygons.\n", tPieces.GetListSize());
    if (tOpensLevel) DebugManager::PopPrint("Completed\n");
}

void WADFile::CheckInternalPolygons(WAD_FloorPoly* /*pPolygon*/, BirchLinkedList* /*pPolygons*/)
{
    // Holes and inner sectors are left to the grid fallback by design: this check
    // marks none, so every outline is cut on its own.
}

// When no sides cross, the inner outline lies wholly inside or wholly outside the outer one, so
// testing a single corner is enough. Parallel sides, even on one line, are not taken as a
// crossing.
bool IsPolygonWithin(const WAD_FloorPoly* pOuter, const WAD_FloorPoly* pInner)
{
    if (!pOuter || !pInner || pOuter == pInner || pInner->mVertices.empty()) return false;
    const size_t tOuterCount = pOuter->mVertices.size();
    const size_t tInnerCount = pInner->mVertices.size();
    for (size_t i = 0; i < tOuterCount; i++) {
        const UDMFVertex& rA = pOuter->mVertices[i];
        const UDMFVertex& rB = pOuter->mVertices[(i + 1) % tOuterCount];
        for (size_t j = 0; j < tInnerCount; j++) {
            const UDMFVertex& rC = pInner->mVertices[j];
            const UDMFVertex& rD = pInner->mVertices[(j + 1) % tInnerCount];
            if (get_line_intersection(rA.mX, rA.mY, rB.mX, rB.mY, rC.mX, rC.mY, rD.mX, rD.mY, nullptr, nullptr) == 1) return false;
        }
    }
    return pOuter->ContainsPoint(pInner->mVertices[0].mX, pInner->mVertices[0].mY);
}

// One call joins only the first inner polygon into the outline and takes it off the list.
void WADFile::CutInternalPolygons(WAD_FloorPoly* pPolygon, BirchLinkedList* pPolygons)
{
    if (!pPolygon || !pPolygons || !pPolygon->rInternalPolygons || pPolygon->rInternalPolygons->GetListSize() < 1) return;
    WAD_FloorPoly* rHole = static_cast<WAD_FloorPoly*>(pPolygon->rInternalPolygons->GetHead());
    const std::vector<UDMFVertex>& rHoleCorners = rHole->mVertices;
    const std::vector<UDMFVertex>& rCorners = pPolygon->mVertices;
    const int tHoleCount = static_cast<int>(rHoleCorners.size());
    const int tCount = static_cast<int>(rCorners.size());
    if (tHoleCount < 1 || tCount < 2) return;

    // North is the smallest y, with the smaller x on a tie; south below mirrors both.
    int tNorth = 0;
    for (int i = 1; i < tHoleCount; i++) {
        const UDMFVertex& rBest = rHoleCorners[tNorth];
        const UDMFVertex& rCorner = rHoleCorners[i];
        if (rCorner.mY < rBest.mY || (rCorner.mY == rBest.mY && rCorner.mX < rBest.mX)) tNorth = i;
    }
    int tSouth = tNorth == 0 ? 1 : 0;
    if (tSouth >= tHoleCount) tSouth = 0;
    for (int i = tSouth + 1; i < tHoleCount; i++) {
        const UDMFVertex& rBest = rHoleCorners[tSouth];
        const UDMFVertex& rCorner = rHoleCorners[i];
        if (rCorner.mY > rBest.mY || (rCorner.mY == rBest.mY && rCorner.mX > rBest.mX)) tSouth = i;
    }

    int tNorthSlot = -1;
    int tNorthDistance = 0;
    for (int i = 1; i < tCount; i++) {
        if (!(rCorners[i].mY < rHoleCorners[tNorth].mY)) continue;
        // Only the sideways distance counts, cut to whole units: 10.9 and 10.2 are both 10, and
        // the earlier slot stays.
        const int tDistance = static_cast<int>(fabsf(rHoleCorners[tNorth].mX - rCorners[i].mX));
        if (tNorthSlot == -1 || tDistance < tNorthDistance) {
            tNorthSlot = i;
            tNorthDistance = tDistance;
            DebugManager::ForcePrint("New best N slot is %i\n", i);
        }
    }
    int tSouthSlot = -1;
    int tSouthDistance = 0;
    for (int i = 1; i < tCount; i++) {
        if (!(rCorners[i].mY > rHoleCorners[tSouth].mY)) continue;
        const int tDistance = static_cast<int>(fabsf(rHoleCorners[tSouth].mX - rCorners[i].mX));
        if (tSouthSlot == -1 || (tDistance < tSouthDistance && i != tNorthSlot)) {
            tSouthSlot = i;
            tSouthDistance = tDistance;
            DebugManager::ForcePrint("New best S slot is %i\n", i);
        }
    }
    if (tNorthSlot == -1 || tSouthSlot == -1) return;
    DebugManager::ForcePrint("Slice vertex NorthMost: %.0f %.0f\n", rCorners[tNorthSlot].mX, rCorners[tNorthSlot].mY);
    DebugManager::ForcePrint("Slice vertex NorthIntr: %.0f %.0f\n", rHoleCorners[tNorth].mX, rHoleCorners[tNorth].mY);
    DebugManager::ForcePrint("Slice vertex SouthIntr: %.0f %.0f\n", rHoleCorners[tSouth].mX, rHoleCorners[tSouth].mY);
    DebugManager::ForcePrint("Slice vertex SouthMost: %.0f %.0f\n", rCorners[tSouthSlot].mX, rCorners[tSouthSlot].mY);

    std::vector<UDMFVertex> tJoined;
    // The ring runs forward from the south slot to the north slot, steps over to the hole's north
    // corner and runs forward to its south corner. With four corners each, outline slots 3 to 1
    // and hole slots 0 to 2 give 3, 0, 1 and then 0, 1, 2.
    for (int i = tSouthSlot;; i = (i + 1) % tCount) {
        tJoined.push_back(rCorners[i]);
        if (i == tNorthSlot) break;
    }
    for (int i = tNorth;; i = (i + 1) % tHoleCount) {
        tJoined.push_back(rHoleCorners[i]);
        if (i == tSouth) break;
    }
    // rCorners refers to this same array, so the ring had to be complete first.
    pPolygon->AllocVertices(static_cast<int>(tJoined.size()));
    pPolygon->mVertices = std::move(tJoined);
    // Once its last hole is off the list, the outline is no longer passed over by
    // ReprocessPolygon.
    pPolygon->rInternalPolygons->RemoveElementP(rHole);
}
