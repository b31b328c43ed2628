// Cutting traced outlines into pieces of at most four corners, one ear at a time
// (the sharpest legal tip first), with the corner cleaning and orientation it relies
// on, and the operations on polygons lying inside others.
#include "firstperson/wad/WADFile.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/math/HitDetection.h"

#include <cmath>

float WADFile::xStaticArea = 0.0f;
float WADFile::xRunningArea = 0.0f;

namespace {

// Not 2 pi and pi to the last bit: the ear test has always used these.
constexpr float cxFullTurn = 6.283185f;
constexpr float cxHalfTurn = 3.1415925f;
constexpr float cxStraightTolerance = 0.001f;

void DeleteVertex(void* pVertex)
{
    delete static_cast<UDMFVertex*>(pVertex);
}

std::vector<UDMFVertex*> CornersOf(BirchLinkedList* pCorners)
{
    std::vector<UDMFVertex*> tCorners;
    if (!pCorners) return tCorners;
    tCorners.reserve(static_cast<size_t>(pCorners->GetListSize()));
    for (BirchLinkedListEntry* rEntry = pCorners->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tCorners.push_back(static_cast<UDMFVertex*>(rEntry->rData));
    }
    return tCorners;
}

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
float ShoelaceWithout(const std::vector<UDMFVertex*>& pCorners, int pSkipSlot)
{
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

float TipAngle(const UDMFVertex& pA, const UDMFVertex& pB, const UDMFVertex& pC)
{
    float tAngle = atan2f(pC.mY - pB.mY, pC.mX - pB.mX) - atan2f(pB.mY - pA.mY, pB.mX - pA.mX);
    while (tAngle > cxFullTurn) tAngle -= cxFullTurn;
    while (tAngle < 0.0f) tAngle += cxFullTurn;
    return tAngle;
}

float Turn(const UDMFVertex& pA, const UDMFVertex& pB, const UDMFVertex& pC)
{
    return (pB.mX - pA.mX) * (pC.mY - pB.mY) - (pB.mY - pA.mY) * (pC.mX - pB.mX);
}

// Reverses the order of a list's entries by swapping their values end for end.
void ReverseEntries(BirchLinkedList* pList)
{
    std::vector<BirchLinkedListEntry*> tEntries;
    for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) tEntries.push_back(rEntry);
    for (size_t i = 0, j = tEntries.size(); i + 1 < j; i++, j--) {
        std::swap(tEntries[i]->rData, tEntries[j - 1]->rData);
        std::swap(tEntries[i]->rDeletionFunc, tEntries[j - 1]->rDeletionFunc);
    }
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
    // The corners may be views into the array being replaced: copy them out first.
    std::vector<UDMFVertex> tCorners;
    for (const UDMFVertex* rCorner : CornersOf(pCorners)) tCorners.push_back(*rCorner);
    pPolygon->AllocVertices(static_cast<int>(tCorners.size()));
    pPolygon->mVertices = std::move(tCorners);
}

void WADFile::EliminateBisectors(BirchLinkedList* pCorners)
{
    if (!pCorners) return;
    bool tRemoved = true;
    while (tRemoved) {
        tRemoved = false;
        const std::vector<UDMFVertex*> tCorners = CornersOf(pCorners);
        const int tCount = static_cast<int>(tCorners.size());
        if (tCount < 1) return;
        std::vector<bool> tGone(static_cast<size_t>(tCount), false);
        int tPrevious = tCount - 1;
        for (int i = 0; i < tCount; i++) {
            int tNext = i + 1;
            if (tNext >= tCount) {
                tNext = 0;
                while (tGone[tNext]) tNext++;
            }
            const UDMFVertex& rPrev = *tCorners[tPrevious];
            const UDMFVertex& rCur = *tCorners[i];
            const UDMFVertex& rNext = *tCorners[tNext];
            // Raw angles: a side running along the negative x axis is not folded.
            if (fabsf(atan2f(rCur.mY - rPrev.mY, rCur.mX - rPrev.mX) - atan2f(rNext.mY - rPrev.mY, rNext.mX - rPrev.mX)) <
                cxStraightTolerance) {
                tGone[i] = true;
                tRemoved = true;
            } else {
                tPrevious = i;
            }
        }
        for (int i = 0; i < tCount; i++) {
            if (tGone[i]) pCorners->RemoveElementP(tCorners[i]);
        }
    }
}

void WADFile::ForceRightHandedness(BirchLinkedList* pCorners)
{
    if (!pCorners || pCorners->GetListSize() <= 2) return;
    DebugManager::PushPrint(false, "[Force Right Handedness]\n");
    const std::vector<UDMFVertex*> tCorners = CornersOf(pCorners);
    const size_t tCount = tCorners.size();
    int tTotal = 0;
    for (size_t i = 0; i < tCount; i++) {
        const float tTurn = Turn(*tCorners[i], *tCorners[(i + 1) % tCount], *tCorners[(i + 2) % tCount]);
        if (tTurn < 0.0f) tTotal--;
        else if (tTurn > 0.0f) tTotal++;
    }
    if (tTotal < 0) {
        DebugManager::Print("This polygon is left handed!\n");
        ReverseEntries(pCorners);
    } else {
        DebugManager::Print("Polygon was already right handed.\n");
    }
    DebugManager::PopPrint("[Force Right Handedness] Complete\n");
}

void WADFile::ForceRightHandednessFP(WAD_FloorPoly* pPolygon)
{
    if (!pPolygon) return;
    BirchLinkedList tCorners(false);
    std::vector<UDMFVertex> tCopies(pPolygon->mVertices);
    for (UDMFVertex& rCorner : tCopies) tCorners.AddElementAsTail("X", &rCorner);
    ForceRightHandedness(&tCorners);
    size_t i = 0;
    for (const UDMFVertex* rCorner : CornersOf(&tCorners)) pPolygon->mVertices[i++] = *rCorner;
}

bool WADFile::DoesLineCrossAnyOther(float pX1, float pY1, float pX2, float pY2, BirchLinkedList* pCorners)
{
    if (!pCorners) return false;
    const std::vector<UDMFVertex*> tCorners = CornersOf(pCorners);
    const size_t tCount = tCorners.size();
    for (size_t i = 0; i < tCount; i++) {
        const UDMFVertex& rA = *tCorners[i];
        const UDMFVertex& rB = *tCorners[(i + 1) % tCount];
        auto tIsEnd = [&](const UDMFVertex& pCorner) {
            return (pCorner.mX == pX1 && pCorner.mY == pY1) || (pCorner.mX == pX2 && pCorner.mY == pY2);
        };
        if (tIsEnd(rA) || tIsEnd(rB)) continue;
        if (get_line_intersection(pX1, pY1, pX2, pY2, rA.mX, rA.mY, rB.mX, rB.mY, nullptr, nullptr) == 1) {
            DebugManager::Print(" Line %5.0f, %5.0f to %5.0f, %5.0f intersects or is colinear.\n", pX1, pY1, pX2, pY2);
            return true;
        }
    }
    DebugManager::Print(" Line %5.0f, %5.0f to %5.0f, %5.0f is okay.\n", pX1, pY1, pX2, pY2);
    return false;
}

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

float IsLegalCut(const UDMFVertex& pA, const UDMFVertex& pB, const UDMFVertex& pC, BirchLinkedList* pOutlineCopy, float* sAngle)
{
    if (!pOutlineCopy) return 0.0f;
    const float tAngle = TipAngle(pA, pB, pC);
    if (sAngle) *sAngle = tAngle;
    if (tAngle >= cxHalfTurn || tAngle == 0.0f) return 0.0f;
    if (WADFile::DoesLineCrossAnyOther(pA.mX, pA.mY, pC.mX, pC.mY, pOutlineCopy)) return 0.0f;
    if (WADFile::DoesLineCrossAnyOther(pB.mX, pB.mY, pA.mX, pA.mY, pOutlineCopy)) return 0.0f;
    if (WADFile::DoesLineCrossAnyOther(pB.mX, pB.mY, pC.mX, pC.mY, pOutlineCopy)) return 0.0f;
    return AreaOfTriangle(pA.mX, pA.mY, pB.mX, pB.mY, pC.mX, pC.mY);
}

int FindNarrowestCut(BirchLinkedList* pCorners, BirchLinkedList* pOutlineCopy, BirchLinkedList* pOtherPolygons)
{
    if (!pCorners || pCorners->GetListSize() <= 3 || !pOutlineCopy) return -1;
    const std::vector<UDMFVertex*> tCorners = CornersOf(pCorners);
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
        if (tRemaining + AreaOfTriangle(rA.mX, rA.mY, rB.mX, rB.mY, rC.mX, rC.mY) != WADFile::xStaticArea) continue;
        tBest = i;
        tBestAngle = tAngle;
    }
    return tBest;
}

void WADFile::MakeMonotone(BirchLinkedList* pCorners, BirchLinkedList* pOutlineCopy, BirchLinkedList* pPieces, bool& sSliced,
                           BirchLinkedList* pOtherPolygons)
{
    if (!pCorners || !pPieces || !pOutlineCopy) return;
    DebugManager::PushPrint(false, "[Make Monotone] Beginning.\n");
    const int tCount = pCorners->GetListSize();
    const int tSlot = FindNarrowestCut(pCorners, pOutlineCopy, pOtherPolygons);
    if (tSlot == -1) {
        DebugManager::PopPrint("[Make Monotone] No further cuts can be made.\n");
        return;
    }
    const std::vector<UDMFVertex*> tCorners = CornersOf(pCorners);
    const UDMFVertex* rA = tCorners[tSlot == 0 ? tCount - 1 : tSlot - 1];
    const UDMFVertex* rB = tCorners[tSlot];
    const UDMFVertex* rC = tCorners[(tSlot + 1) % tCount];
    BirchLinkedList* tEar = CopyList({rA, rB, rC});
    pPieces->AddElementAsTail("X", tEar, &BirchLinkedList::DeleteThis);
    xRunningArea += AreaOfPoly(tEar);
    DebugManager::Print("Cutting %i %i to %i %i to %i %i\n", static_cast<int>(rA->mX), static_cast<int>(rA->mY),
                        static_cast<int>(rB->mX), static_cast<int>(rB->mY), static_cast<int>(rC->mX), static_cast<int>(rC->mY));
    pCorners->RemoveElementI(tSlot);
    sSliced = true;
    DebugManager::PopPrint("[Make Monotone] Completed with a cut in slot %i. %i vertices are left.\n", tSlot,
                           pCorners->GetListSize());
}

void WADFile::ReprocessPolygon(WAD_FloorPoly* pPolygon, BirchLinkedList* pOutputList)
{
    if (!pPolygon || !pOutputList || pPolygon->mProcessed) return;
    if (pPolygon->rInternalPolygons && pPolygon->rInternalPolygons->GetListSize() > 0) return;
    pPolygon->mProcessed = true;
    if (pPolygon->rEnclosingPolygon) ReprocessPolygon(pPolygon->rEnclosingPolygon, pOutputList);

    DebugManager::PushPrint(false, "[Reprocessing Polygon] with %i vertices.\n", pPolygon->GetVertexCount());
    DebugManager::Print("There are currently %i polygons active.\n", pOutputList->GetListSize());
    BirchLinkedList* tCorners = GetPolygonData(pPolygon);
    EliminateBisectors(tCorners);
    ForceRightHandedness(tCorners);

    const int tLeft = tCorners->GetListSize();
    if (tLeft < 3) {
        // Nothing with area is left of a flat or folded outline.
        delete tCorners;
        DebugManager::PopPrint("Completed\n");
        return;
    }
    if (tLeft <= 4) {
        ReuploadPolygonData(pPolygon, tCorners);
        pOutputList->AddElementAsTail("X", pPolygon);
        delete tCorners;
        DebugManager::PopPrint("Completed\n");
        return;
    }

    BirchLinkedList* tOutlineCopy = new BirchLinkedList(true);
    for (const UDMFVertex* rCorner : CornersOf(tCorners)) tOutlineCopy->AddElementAsTail("X", new UDMFVertex(*rCorner), &DeleteVertex);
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
        if (!tSliced || tCorners->GetListSize() <= 4) break;
    }
    DebugManager::Print("Finished slicing poly in %i passes.\n", tPasses);
    delete tOutlineCopy;

    for (BirchLinkedListEntry* rEntry = tPieces.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        BirchLinkedList* rPiece = static_cast<BirchLinkedList*>(rEntry->rData);
        if (rPiece == tCorners) {
            if (rPiece->GetListSize() < 3) continue;
            ReuploadPolygonData(pPolygon, rPiece);
            pOutputList->AddElementAsTail("X", pPolygon);
            continue;
        }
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
    DebugManager::PopPrint("Completed\n");
}

void WADFile::CheckInternalPolygons(WAD_FloorPoly* /*pPolygon*/, BirchLinkedList* /*pPolygons*/)
{
    // Holes and inner sectors are left to the grid fallback by design: this check
    // marks none, so every outline is cut on its own.
}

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

void WADFile::CutInternalPolygons(WAD_FloorPoly* pPolygon, BirchLinkedList* pPolygons)
{
    if (!pPolygon || !pPolygons || !pPolygon->rInternalPolygons || pPolygon->rInternalPolygons->GetListSize() < 1) return;
    WAD_FloorPoly* rHole = static_cast<WAD_FloorPoly*>(pPolygon->rInternalPolygons->GetHead());
    const std::vector<UDMFVertex>& rHoleCorners = rHole->mVertices;
    const std::vector<UDMFVertex>& rCorners = pPolygon->mVertices;
    const int tHoleCount = static_cast<int>(rHoleCorners.size());
    const int tCount = static_cast<int>(rCorners.size());
    if (tHoleCount < 1 || tCount < 2) return;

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
    for (int i = tSouthSlot;; i = (i + 1) % tCount) {
        tJoined.push_back(rCorners[i]);
        if (i == tNorthSlot) break;
    }
    for (int i = tNorth;; i = (i + 1) % tHoleCount) {
        tJoined.push_back(rHoleCorners[i]);
        if (i == tSouth) break;
    }
    pPolygon->AllocVertices(static_cast<int>(tJoined.size()));
    pPolygon->mVertices = std::move(tJoined);
    pPolygon->rInternalPolygons->RemoveElementP(rHole);
}
