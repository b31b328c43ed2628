// Geometry queries over the floor polygons: the polygon or sector outline under a
// point, the floor height there (vertex heights, sloped triangles, 3D floors and the
// loaded world polygons), and the small operations on polygon lists.
#include "firstperson/wad/WADFile.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "firstperson/wad/WADFileIndices.h"
#include "firstperson/world/WorldPolygon.h"

namespace {
// Declared ahead because FindContainingFloorPoly calls it above its definition; both unnamed
// blocks are the same namespace.
WAD_FloorPoly* ChooseMatch(const std::vector<WAD_FloorPoly*>& pMatches, bool pTrace);
} // namespace

// Works in two modes. A sub-search returns the first polygon in the list that holds the point. A
// full search gathers the polygons that hold it without one of their internal polygons holding it
// too, then leaves the choice to ChooseMatch. The recursion is one level deep, since a sub-search
// returns before it looks at internal polygons.
WAD_FloorPoly* WADFile::FindContainingFloorPoly(float pX, float pY, BirchLinkedList* pPolygons, bool pSubSearch)
{
    // Leaving before PushPrint keeps the pushes and pops of the trace in balance.
    if (!pPolygons || pPolygons->GetListSize() < 1) return nullptr;
    DebugManager::PushPrint(false, "Scanning for associated sector information, %.0f %.0f.\n", pX, pY);
    std::vector<WAD_FloorPoly*> tMatches;
    for (BirchLinkedListEntry* rEntry = pPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WAD_FloorPoly* rPolygon = static_cast<WAD_FloorPoly*>(rEntry->rData);
        if (pSubSearch) DebugManager::Print(" Check polygon %i/%i\n", rPolygon->mOutlineNumber, rPolygon->mSectorIndex);
        if (!rPolygon->ContainsPoint(pX, pY)) continue;
        // The caller only asks whether some inner polygon holds the point, so the first hit is
        // enough. This return skips the PopPrint at the end and therefore does its own.
        if (pSubSearch) {
            DebugManager::PopPrint("During sub-call, poly %i/%i contains the point.\n", rPolygon->mOutlineNumber, rPolygon->mSectorIndex);
            return rPolygon;
        }
        DebugManager::Print("Point is within polygon %i/%i, checking sub-polygons...\n", rPolygon->mOutlineNumber,
                            rPolygon->mSectorIndex);
        // A point inside an inner polygon lies in a hole of this one, so this one is dropped. The
        // inner polygon is not the answer by itself; it can only win through an entry of its own
        // in pPolygons.
        if (const WAD_FloorPoly* rInner = FindContainingFloorPoly(pX, pY, rPolygon->rInternalPolygons, true)) {
            DebugManager::Print("Polygon %i/%i contained the point, but a sub-polygon %i also contained it. Failing.\n",
                                rPolygon->mOutlineNumber, rPolygon->mSectorIndex, rInner->mOutlineNumber);
            continue;
        }
        tMatches.push_back(rPolygon);
        DebugManager::Print("Adding polygon %i/%i to the match list.\n", rPolygon->mOutlineNumber, rPolygon->mSectorIndex);
    }

    // A sub-search gets here only when nothing held the point, so the match list is empty and the
    // result is null.
    WAD_FloorPoly* rResult = ChooseMatch(tMatches, true);
    DebugManager::PopPrint("Scan complete.\n");
    return rResult;
}

namespace {

// The one polygon of the matches that answers a point query: the only one, or the
// first that no polygon of its own sector encloses.
WAD_FloorPoly* ChooseMatch(const std::vector<WAD_FloorPoly*>& pMatches, bool pTrace)
{
    WAD_FloorPoly* rResult = nullptr;
    const std::vector<WAD_FloorPoly*>& tMatches = pMatches;
    if (tMatches.empty()) {
        if (pTrace) DebugManager::Print("No matches for internal sector.\n");
    } else if (tMatches.size() == 1) {
        // A single match is taken without looking at its enclosing polygon; that test only decides
        // between several.
        rResult = tMatches[0];
        if (pTrace) DebugManager::Print("Exactly one match for internal sector: %i\n", rResult->mSectorIndex);
    } else {
        if (pTrace) DebugManager::Print("Got %i matches. Scanning.\n", static_cast<int>(tMatches.size()));
        for (WAD_FloorPoly* rMatch : tMatches) {
            if (!rMatch->rEnclosingPolygon) {
                if (pTrace) DebugManager::Print(" Polygon %i/%i somehow had no esconcing sector. Returning.\n", rMatch->mOutlineNumber,
                                    rMatch->mSectorIndex);
                rResult = rMatch;
                break;
            }
            // With matches 4/7 enclosed by a polygon of sector 7 and 6/9 enclosed by one of sector
            // 7, the first is passed over and 6/9 is returned. If every match is enclosed by its
            // own sector, the loop ends without a choice and the result stays null.
            if (rMatch->rEnclosingPolygon->mSectorIndex != rMatch->mSectorIndex) {
                if (pTrace) DebugManager::Print(" Polygon %i/%i has a different esconcing sector code. Returning.\n", rMatch->mOutlineNumber,
                                    rMatch->mSectorIndex);
                rResult = rMatch;
                break;
            }
        }
    }
    return rResult;
}

} // namespace

// Answers from the locator once that is built and from a scan of the list until then. Both ways
// apply the same hole test and the same ChooseMatch, so they must be changed together.
WAD_FloorPoly* WADFile::FindSectorOutline(float pX, float pY)
{
    if (!mOutlineLocator.IsBuilt()) {
        if (mSectorOutlines) {
            for (BirchLinkedListEntry* rEntry = mSectorOutlines->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                // The list scan does no counting itself, so the sides of all outlines are added up
                // front. Sides of internal polygons are left out of the count.
                mPointSidesTested += static_cast<const WAD_FloorPoly*>(rEntry->rData)->GetVertexCount();
            }
        }
        return FindContainingFloorPoly(pX, pY, mSectorOutlines, false);
    }
    // The locator visits the outlines holding the point in list order, which is all
    // the scan of the list would keep.
    std::vector<WAD_FloorPoly*> tMatches;
    // All outlines holding the point are gathered, not just the first, because ChooseMatch has to
    // compare them when they overlap.
    mOutlineLocator.EachContaining(pX, pY, [&](int pSlot) {
        WAD_FloorPoly* rOutline = const_cast<WAD_FloorPoly*>(mOutlineLocator.GetPolygon(pSlot));
        if (!FindContainingFloorPoly(pX, pY, rOutline->rInternalPolygons, true)) tMatches.push_back(rOutline);
        return true;
    });
    return ChooseMatch(tMatches, false);
}

// Adds the counts of the two live locators to what was banked earlier. The build and release
// methods bank a locator's count before they touch it, so the sum relies on Build and Clear
// starting that count again from zero.
int64_t WADFile::GetPointSidesTested() const
{
    return mPointSidesTested + mOutlineLocator.GetSidesTested() + mFloorLocator.GetSidesTested();
}

// The slots follow the order of mSectorOutlines, and a null list builds from no outlines.
// FindSectorOutline does not compare the locator with the list, so the locator has to be rebuilt
// or released whenever outlines are added, removed or altered.
void WADFile::BuildOutlineLocator()
{
    std::vector<const WAD_FloorPoly*> tOutlines;
    if (mSectorOutlines) {
        for (BirchLinkedListEntry* rEntry = mSectorOutlines->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tOutlines.push_back(static_cast<const WAD_FloorPoly*>(rEntry->rData));
        }
    }
    mPointSidesTested += mOutlineLocator.GetSidesTested();
    mOutlineLocator.Build(tOutlines);
}

// Slot numbers equal positions in mFloors, which FindContainingFloorPoly uses to turn a slot back
// into a floor. The locator is given the addresses of the elements, so it needs building again
// after anything that moves them.
void WADFile::BuildFloorLocator()
{
    std::vector<const WAD_FloorPoly*> tFloors;
    tFloors.reserve(mFloors.size());
    for (const WAD_FloorPoly& rFloor : mFloors) tFloors.push_back(&rFloor);
    mPointSidesTested += mFloorLocator.GetSidesTested();
    mFloorLocator.Build(tFloors);
}

// Banks both counts first, so that GetPointSidesTested keeps the work already done.
void WADFile::ReleaseLocators()
{
    mPointSidesTested += mOutlineLocator.GetSidesTested() + mFloorLocator.GetSidesTested();
    mOutlineLocator.Clear();
    mFloorLocator.Clear();
}

// Gives the first floor polygon in mFloors order that holds the point, or null.
WAD_FloorPoly* WADFile::FindContainingFloorPoly(float pX, float pY)
{
    // A locator built for another number of floors is ignored in favour of the plain scan. The
    // check sees only the count, so a change that leaves the count alone must rebuild or release
    // the locator.
    if (mFloorLocator.IsBuilt() && mFloorLocator.GetPolygonCount() == mFloors.size()) {
        const int tSlot = mFloorLocator.FirstContaining(pX, pY);
        return tSlot >= 0 ? &mFloors[static_cast<size_t>(tSlot)] : nullptr;
    }
    for (WAD_FloorPoly& rFloor : mFloors) {
        mPointSidesTested += rFloor.GetVertexCount();
        if (rFloor.ContainsPoint(pX, pY)) return &rFloor;
    }
    return nullptr;
}

// When height polygons are loaded they alone decide: the first one under the point gives the
// height, and a miss gives 0 without asking the outlines.
float WADFile::GetHeightAtPoint(float pX, float pY)
{
    if (!mHeightLookups.empty()) {
        for (WorldPolygon* rPolygon : mHeightLookups) {
            if (rPolygon->IsPointInPlanarPolygon(pX, pY)) return rPolygon->GetHeightAt(pX, pY);
        }
        return 0.0f;
    }
    const WAD_FloorPoly* rOutline = FindSectorOutline(pX, pY);
    return rOutline ? static_cast<float>(rOutline->mFloorHeight) : 0.0f;
}

// Picks among stacked floors by the reference height. With loaded polygons at 0, 64 and 128, a
// reference of 100 gives 64, and a reference of -10, below them all, gives the lowest, 0.
float WADFile::GetHeightAtPoint(float pX, float pY, float pReferenceHeight)
{
    if (!mHeightLookups.empty()) {
        // The two limits stand for "nothing yet", so real heights have to lie strictly between
        // them.
        float tBest = -10000.0f;
        float tLowest = 10000.0f;
        int tFound = 0;
        for (WorldPolygon* rPolygon : mHeightLookups) {
            if (!rPolygon->IsPointInPlanarPolygon(pX, pY)) continue;
            tFound++;
            const float tHeight = rPolygon->GetHeightAt(pX, pY);
            if (tHeight > tBest && pReferenceHeight >= tHeight) tBest = tHeight;
            if (tHeight < tLowest) tLowest = tHeight;
        }
        // An exact comparison works here because tBest is only ever assigned, never computed.
        if (tBest != -10000.0f) return tBest;
        return tFound > 0 ? tLowest : 0.0f;
    }

    const WAD_FloorPoly* rOutline = FindSectorOutline(pX, pY);
    if (!rOutline) return 0.0f;
    float tHeight = static_cast<float>(rOutline->mFloorHeight);
    // The ceiling of a control sector is the surface of a 3D floor. Over a floor at 0 with tops at
    // 64 and 128, a reference of 100 gives 64; a reference of exactly 64 stays at 0, as the top
    // must lie below it.
    for (int tControl : rOutline->mControlSectors) {
        if (!IsInTable(tControl, mSectors.size())) continue;
        const float tTop = static_cast<float>(mSectors[tControl].mHeightCeiling);
        if (tTop > tHeight && pReferenceHeight > tTop) tHeight = tTop;
    }

    // A triangle whose three corners all carry a floor height is a slope, and its plane replaces
    // the height found above, whatever the reference.
    const WAD_FloorPoly* rFloor = FindContainingFloorPoly(pX, pY);
    if (rFloor && rFloor->GetVertexCount() == 3 && rFloor->mVertices[0].mHasZFloor && rFloor->mVertices[1].mHasZFloor &&
        rFloor->mVertices[2].mHasZFloor) {
        const UDMFVertex& rP0 = rFloor->mVertices[0];
        const UDMFVertex& rP1 = rFloor->mVertices[1];
        const UDMFVertex& rP2 = rFloor->mVertices[2];
        const float tAX = rP1.mX - rP0.mX;
        const float tAY = rP1.mY - rP0.mY;
        const float tAZ = rP1.mZFloor - rP0.mZFloor;
        const float tBX = rP2.mX - rP0.mX;
        const float tBY = rP2.mY - rP0.mY;
        const float tBZ = rP2.mZFloor - rP0.mZFloor;
        // The cross product of two edges is the plane's normal. Corners (0,0) at 0, (64,0) at 32
        // and (0,64) at 0 give the normal (-2048, 0, 4096), so the point (32,10) gets 2048 * 32 /
        // 4096 = 16.
        const float tNX = tAY * tBZ - tAZ * tBY;
        const float tNY = tAZ * tBX - tAX * tBZ;
        const float tNZ = tAX * tBY - tAY * tBX;
        // A zero here means the corners lie on one line seen from above, so there is no height to
        // solve for and the flat one is kept.
        if (tNZ != 0.0f) return rP0.mZFloor + (-(tNY * (pY - rP0.mY) + tNX * (pX - rP0.mX)) / tNZ);
    }
    return tHeight;
}

// An unknown vertex leaves both outputs untouched, so the caller should set them beforehand.
// Either pointer may be null when only one coordinate is wanted.
void WADFile::GetPositionOfVertex(int pVertex, float* pOutX, float* pOutY) const
{
    if (!IsInTable(pVertex, mVertices.size())) return;
    if (pOutX) *pOutX = mVertices[pVertex].mX;
    if (pOutY) *pOutY = mVertices[pVertex].mY;
}

// Clearing both textures is the mark for removal; the entry itself stays until the last pass of
// MarkDuplicateInternals. Every polygon with the outline number is marked, not only the first.
void WADFile::MarkPoly(int pOutlineNumber, BirchLinkedList* pPolygons)
{
    if (!pPolygons) return;
    for (BirchLinkedListEntry* rEntry = pPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WAD_FloorPoly* rPolygon = static_cast<WAD_FloorPoly*>(rEntry->rData);
        if (rPolygon->mOutlineNumber != pOutlineNumber) continue;
        rPolygon->rFloorTexture = nullptr;
        rPolygon->rCeilingTexture = nullptr;
    }
}

// Marks in one pass and removes in a second, because MarkPoly may mark entries the first pass has
// already gone by. A polygon that came in without either texture counts as marked too. The result
// tells only whether pPolygons itself lost an entry, not whether an internal list did.
bool WADFile::MarkDuplicateInternals(BirchLinkedList* pPolygons)
{
    if (!pPolygons) return false;
    DebugManager::PushPrint(false, "Marking and removing exact duplicates...\n");
    for (BirchLinkedListEntry* rEntry = pPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WAD_FloorPoly* rPolygon = static_cast<WAD_FloorPoly*>(rEntry->rData);
        if (BirchLinkedList* rInternals = rPolygon->rInternalPolygons) {
            for (BirchLinkedListEntry* rInner = rInternals->GetHeadEntry(); rInner;) {
                // Taken before the entry can be removed, since it may not be readable afterwards.
                BirchLinkedListEntry* rFollowing = rInner->rNext;
                WAD_FloorPoly* rInside = static_cast<WAD_FloorPoly*>(rInner->rData);
                if (rInside->mSectorIndex == rPolygon->mSectorIndex) {
                    // The inner polygon and the entry with its outline number in pPolygons may be
                    // separate objects, so both are marked. If 3/7 holds 5/7, outline 5 goes from
                    // both lists.
                    MarkPoly(rInside->mOutlineNumber, pPolygons);
                    rInside->rFloorTexture = nullptr;
                    rInside->rCeilingTexture = nullptr;
                    DebugManager::Print("Polygon %i/%i surrounds %i/%i and they point at the same sector.\n", rPolygon->mOutlineNumber,
                                        rPolygon->mSectorIndex, rInside->mOutlineNumber, rInside->mSectorIndex);
                }
                if (!rInside->rFloorTexture && !rInside->rCeilingTexture) rInternals->RemoveElementP(rInside);
                rInner = rFollowing;
            }
        }
        // Without the link, ChooseMatch accepts this polygon at once when several match.
        if (rPolygon->rEnclosingPolygon && !rPolygon->rEnclosingPolygon->rCeilingTexture) rPolygon->rEnclosingPolygon = nullptr;
    }
    bool tRemoved = false;
    for (BirchLinkedListEntry* rEntry = pPolygons->GetHeadEntry(); rEntry;) {
        BirchLinkedListEntry* rFollowing = rEntry->rNext;
        WAD_FloorPoly* rPolygon = static_cast<WAD_FloorPoly*>(rEntry->rData);
        if (!rPolygon->rFloorTexture && !rPolygon->rCeilingTexture) {
            DebugManager::Print("Removing polygon %i/%i\n", rPolygon->mOutlineNumber, rPolygon->mSectorIndex);
            pPolygons->RemoveElementP(rPolygon);
            tRemoved = true;
        }
        rEntry = rFollowing;
    }
    DebugManager::PopPrint("Finished marking and removing exact duplicates.\n");
    return tRemoved;
}

// Corners may come in any order and from any start, so the same square walked the other way
// matches. Positions must be exactly equal, and heights are not compared. Looking up A's corners
// in B is enough when the corners of each are distinct, because the counts are equal.
bool WADFile::CompareVertices(const WAD_FloorPoly* pA, const WAD_FloorPoly* pB)
{
    if (!pA || !pB || pA->GetVertexCount() != pB->GetVertexCount()) return false;
    for (const UDMFVertex& rCorner : pA->mVertices) {
        bool tFound = false;
        for (const UDMFVertex& rOther : pB->mVertices) {
            if (rOther.mX == rCorner.mX && rOther.mY == rCorner.mY) {
                tFound = true;
                break;
            }
        }
        if (!tFound) return false;
    }
    return true;
}
