// Cutting outlines into pieces: shapes that stay whole, the sharpest ear first, the
// L shape's exact pieces, orientation, straight corners, outlines left to the grid,
// the ear tests one by one, and the polygons lying inside others.
#include "core/base/BirchLinkedList.h"
#include "core/math/HitDetection.h"
#include "firstperson/wad/WADFile.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Corners = std::vector<std::pair<float, float>>;

// Builds an outline the caller owns, with the given corners in order and fixed heights of 16 and
// 96. The sector defaults to 3 so that a test can see an ear inherit it. An empty corner list is
// allowed and gives an outline without corners.
std::unique_ptr<WAD_FloorPoly> Polygon(const Corners& pCorners, int pSector = 3)
{
    std::unique_ptr<WAD_FloorPoly> nPolygon(new WAD_FloorPoly());
    nPolygon->mSectorIndex = pSector;
    nPolygon->mFloorHeight = 16;
    nPolygon->mCeilingHeight = 96;
    nPolygon->AllocVertices(static_cast<int>(pCorners.size()));
    for (size_t i = 0; i < pCorners.size(); i++) {
        nPolygon->mVertices[i].mX = pCorners[i].first;
        nPolygon->mVertices[i].mY = pCorners[i].second;
    }
    return nPolygon;
}

// Copies the corners out as plain pairs, so a test can compare a whole outline with one EXPECT_EQ.
// The pairs compare exactly and in order: the same shape starting at another corner counts as
// different.
Corners CornersOf(const WAD_FloorPoly* pPolygon)
{
    Corners tOut;
    for (const UDMFVertex& rCorner : pPolygon->mVertices) tOut.push_back({rCorner.mX, rCorner.mY});
    return tOut;
}

// A corner list owning its corners, as the cutting step's copy lists do.
std::unique_ptr<BirchLinkedList> CornerList(const Corners& pCorners)
{
    std::unique_ptr<BirchLinkedList> nList(new BirchLinkedList(true));
    for (const auto& rCorner : pCorners) {
        UDMFVertex* nVertex = new UDMFVertex();
        nVertex->Initialize();
        nVertex->mX = rCorner.first;
        nVertex->mY = rCorner.second;
        // The list holds untyped pointers, so the deleter has to cast back to UDMFVertex before
        // deleting; a void pointer can't be deleted properly.
        nList->AddElementAsTail("X", nVertex, [](void* pVertex) { delete static_cast<UDMFVertex*>(pVertex); });
    }
    return nList;
}

// The same copy for a corner list. The entries are cast unchecked, so the list must hold
// UDMFVertex elements; a list of pieces has to be opened one piece at a time, since its elements
// are lists themselves.
Corners CornersOf(BirchLinkedList* pList)
{
    Corners tOut;
    for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const UDMFVertex* rCorner = static_cast<const UDMFVertex*>(rEntry->rData);
        tOut.push_back({rCorner->mX, rCorner->mY});
    }
    return tOut;
}

// GoogleTest makes a fresh fixture for each test, so the file object and the collected ears start
// anew. The pieces returned by Cut stay valid until the test ends, because the fixture or the test
// itself holds them.
class WADCutting : public ::testing::Test
{
protected:
    // Cuts the outline and returns the pieces in output order; the ears are owned here.
    std::vector<WAD_FloorPoly*> Cut(WAD_FloorPoly* pOutline, WAD_FloorPoly* pAlsoOwned = nullptr)
    {
        // The output list doesn't own its elements, since it mixes outlines held by the test with
        // ears that mEars takes over below.
        BirchLinkedList tOutput(false);
        mFile.ReprocessPolygon(pOutline, &tOutput);
        std::vector<WAD_FloorPoly*> tPieces;
        for (BirchLinkedListEntry* rEntry = tOutput.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            WAD_FloorPoly* rPiece = static_cast<WAD_FloorPoly*>(rEntry->rData);
            tPieces.push_back(rPiece);
            // A piece that isn't one of the test's own outlines was allocated by the cutting and
            // is adopted here. An enclosing outline also turns up in the output, so it has to be
            // named in pAlsoOwned, or it would be deleted twice.
            if (rPiece != pOutline && rPiece != pAlsoOwned) mEars.emplace_back(rPiece);
        }
        return tPieces;
    }

    // The cutting keeps its area sums in statics of WADFile, and some tests set them directly, so
    // both are guarded for the length of each test.
    ktest::ValueGuard<float> mStaticGuard{WADFile::xStaticArea};
    ktest::ValueGuard<float> mRunningGuard{WADFile::xRunningArea};
    WADFile mFile;
    std::vector<std::unique_ptr<WAD_FloorPoly>> mEars;
};

// Four corners or fewer after cleaning are not cut, not even when the quad is concave. In "corner
// mid-side", (2,0) lies on the side from (0,0) to (4,0), so five corners become four and the
// outline stays whole.
TEST_F(WADCutting, SmallShapesStayOnePiece)
{
    struct Case
    {
        const char* mName;
        Corners mIn;
        Corners mOut;
    };
    const Case tCases[] = {
        {"triangle", {{0, 0}, {4, 0}, {0, 4}}, {{0, 0}, {4, 0}, {0, 4}}},
        {"convex quad", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"concave quad", {{0, 0}, {4, 0}, {1, 1}, {0, 4}}, {{0, 0}, {4, 0}, {1, 1}, {0, 4}}},
        // The first corner repeats the one before it (the last) and goes.
        {"closing duplicate", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {{4, 0}, {4, 4}, {0, 4}, {0, 0}}},
        {"corner mid-side", {{0, 0}, {2, 0}, {4, 0}, {4, 2}, {0, 2}}, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}},
        {"turning the other way", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{4, 0}, {4, 4}, {0, 4}, {0, 0}}},
    };
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mName);
        std::unique_ptr<WAD_FloorPoly> tOutline = Polygon(rCase.mIn);
        const std::vector<WAD_FloorPoly*> tPieces = Cut(tOutline.get());
        ASSERT_EQ(tPieces.size(), 1u);
        // The piece is the caller's outline itself, changed in place, and not a copy.
        EXPECT_EQ(tPieces[0], tOutline.get());
        EXPECT_TRUE(tOutline->mProcessed);
        EXPECT_EQ(CornersOf(tOutline.get()), rCase.mOut);
        // The colours are kept one per corner, so they have to follow the cleaned count and not
        // the count passed in.
        EXPECT_EQ(tOutline->mFloorColors.size(), rCase.mOut.size());
    }
}

// Sharpness is measured by how far the outline turns at a corner. At (2,10) it turns by about 143
// degrees, against 90 at the two bottom corners and about 18 at (4,4) and (0,4), so that tip goes
// first and four corners remain.
TEST_F(WADCutting, APentagonLosesItsSharpestEar)
{
    std::unique_ptr<WAD_FloorPoly> tOutline = Polygon({{0, 0}, {4, 0}, {4, 4}, {2, 10}, {0, 4}});
    const std::vector<WAD_FloorPoly*> tPieces = Cut(tOutline.get());
    ASSERT_EQ(tPieces.size(), 2u);
    // The outline comes first with the corners left to it, and the ears follow in the order they
    // were cut.
    EXPECT_EQ(tPieces[0], tOutline.get());
    EXPECT_EQ(CornersOf(tPieces[0]), (Corners{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    EXPECT_EQ(CornersOf(tPieces[1]), (Corners{{4, 4}, {2, 10}, {0, 4}}));
    // An ear takes the outline's sector, heights and flats.
    EXPECT_EQ(tPieces[1]->mSectorIndex, 3);
    EXPECT_EQ(tPieces[1]->mFloorHeight, 16);
    EXPECT_EQ(tPieces[1]->mCeilingHeight, 96);
    EXPECT_EQ(tPieces[1]->mOutlineNumber, 0);
}

// The corner (0,0) can't be an ear, because its new side would touch the reflex corner (1,1).
// Among the equal quarter turns the earliest slot wins, (2,0). After that cut, (2,1) turns by
// about 153 degrees and goes next, leaving four corners, where the cutting stops.
TEST_F(WADCutting, TheLShapeBecomesItsThreePiecesInOrder)
{
    std::unique_ptr<WAD_FloorPoly> tOutline = Polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    const std::vector<WAD_FloorPoly*> tPieces = Cut(tOutline.get());
    ASSERT_EQ(tPieces.size(), 3u);
    EXPECT_EQ(CornersOf(tPieces[0]), (Corners{{0, 0}, {1, 1}, {1, 2}, {0, 2}}));
    EXPECT_EQ(CornersOf(tPieces[1]), (Corners{{0, 0}, {2, 0}, {2, 1}}));
    EXPECT_EQ(CornersOf(tPieces[2]), (Corners{{0, 0}, {2, 1}, {1, 1}}));
    // The static area is that of the whole outline, 2 + 1 = 3. The running area sums the ears cut
    // so far, 1 + 0.5 = 1.5, and the quad left over holds the other 1.5.
    EXPECT_EQ(WADFile::xStaticArea, 3.0f);
    EXPECT_EQ(WADFile::xRunningArea, 1.5f);
}

TEST_F(WADCutting, WhenEveryEarIsRefusedTheOutlineStaysWhole)
{
    // A convex pentagon far from the origin: rounding in the single-precision area
    // sums refuses each of its ears, so it keeps all five corners.
    const Corners tCorners = {{3349.58691f, 5223.5415f},
                              {3234.59082f, 5314.05225f},
                              {3111.94897f, 5262.63672f},
                              {3134.21973f, 5131.66455f},
                              {3245.94873f, 5086.61621f}};
    std::unique_ptr<WAD_FloorPoly> tOutline = Polygon(tCorners);
    const std::vector<WAD_FloorPoly*> tPieces = Cut(tOutline.get());
    ASSERT_EQ(tPieces.size(), 1u);
    // A refusal doesn't drop the outline: it is still output, with more than four corners and in
    // its old order.
    EXPECT_EQ(CornersOf(tPieces[0]), tCorners);
}

TEST_F(WADCutting, ProcessedOutlinesAndOutlinesWithHolesAreLeftAlone)
{
    std::unique_ptr<WAD_FloorPoly> tOutline = Polygon({{0, 0}, {4, 0}, {4, 4}, {2, 10}, {0, 4}});
    std::unique_ptr<WAD_FloorPoly> tHole = Polygon({{1, 1}, {2, 1}, {2, 2}});
    BirchLinkedList tInternals(false);
    tInternals.AddElementAsTail("X", tHole.get());
    tOutline->rInternalPolygons = &tInternals;
    EXPECT_TRUE(Cut(tOutline.get()).empty());
    // The outline isn't marked as processed, so a later call can still cut it.
    EXPECT_FALSE(tOutline->mProcessed);
    EXPECT_EQ(tOutline->GetVertexCount(), 5);

    // With the inner polygons unlinked, the processed flag alone has to stop the cut, so each of
    // the two conditions is tested by itself.
    tOutline->rInternalPolygons = nullptr;
    tOutline->mProcessed = true;
    EXPECT_TRUE(Cut(tOutline.get()).empty());
    // A null outline with a null output list must simply return; reaching the end of the test is
    // the check.
    mFile.ReprocessPolygon(nullptr, nullptr);
}

TEST_F(WADCutting, AnEnclosingOutlineIsCutFirst)
{
    std::unique_ptr<WAD_FloorPoly> tOuter = Polygon({{0, 0}, {8, 0}, {8, 8}, {0, 8}}, 1);
    std::unique_ptr<WAD_FloorPoly> tInner = Polygon({{2, 2}, {4, 2}, {4, 4}}, 2);
    // The link alone brings the outer outline in: the test asks for the inner one and gets both,
    // the outer one first.
    tInner->rEnclosingPolygon = tOuter.get();
    const std::vector<WAD_FloorPoly*> tPieces = Cut(tInner.get(), tOuter.get());
    ASSERT_EQ(tPieces.size(), 2u);
    EXPECT_EQ(tPieces[0], tOuter.get());
    EXPECT_EQ(tPieces[1], tInner.get());
}

// In the first shape (0,0) opens and closes the outline; one of the two goes and leaves two
// corners, which enclose nothing. The outline is still marked as processed, though it adds no
// piece to the output.
TEST_F(WADCutting, FoldedOutlinesGiveNoPiece)
{
    // Under three corners once the straight and repeated ones are gone.
    for (const Corners& rCorners : {Corners{{0, 0}, {4, 0}, {0, 0}}, Corners{{0, 0}, {2, 0}, {4, 0}, {0, 0}}, Corners{}}) {
        std::unique_ptr<WAD_FloorPoly> tOutline = Polygon(rCorners);
        EXPECT_TRUE(Cut(tOutline.get()).empty());
        EXPECT_TRUE(tOutline->mProcessed);
    }
}

// Each corner votes with the sign of its turn, and the order is reversed when negative turns
// outnumber positive ones. The bow tie turns negative at (2,2) and (2,0) and positive at (0,2) and
// (0,0), two against two, so it stays. The list form and the in-place form must agree. A reversed
// outline starts at its former last corner.
TEST_F(WADCutting, OrientationFollowsTheMajorityOfTurns)
{
    struct Case
    {
        Corners mIn;
        Corners mOut;
    };
    const Case tCases[] = {
        // Mostly negative turns: reversed.
        {{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{4, 0}, {4, 4}, {0, 4}, {0, 0}}},
        // Already positive.
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        // As many negative as positive turns (a bow tie): kept.
        {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
        // Two corners: nothing to decide.
        {{{4, 0}, {0, 0}}, {{4, 0}, {0, 0}}},
    };
    for (const Case& rCase : tCases) {
        std::unique_ptr<BirchLinkedList> tList = CornerList(rCase.mIn);
        WADFile::ForceRightHandedness(tList.get());
        EXPECT_EQ(CornersOf(tList.get()), rCase.mOut);
        std::unique_ptr<WAD_FloorPoly> tPolygon = Polygon(rCase.mIn);
        WADFile::ForceRightHandednessFP(tPolygon.get());
        EXPECT_EQ(CornersOf(tPolygon.get()), rCase.mOut);
    }
    WADFile::ForceRightHandedness(nullptr);
    WADFile::ForceRightHandednessFP(nullptr);
}

TEST_F(WADCutting, StraightAndRepeatedCornersAreRemoved)
{
    struct Case
    {
        Corners mIn;
        Corners mOut;
    };
    const Case tCases[] = {
        {{{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {{4, 0}, {4, 4}, {0, 4}, {0, 0}}},
        // Two straight corners in a row go in one pass after the other.
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}}, {{0, 0}, {3, 0}, {3, 3}}},
        {{}, {}},
    };
    // The list is changed in place, and the corners left keep their order. In the third shape
    // (1,0) and (2,0) both lie between (0,0) and (3,0), so a triangle remains. An empty list stays
    // empty.
    for (const Case& rCase : tCases) {
        std::unique_ptr<BirchLinkedList> tList = CornerList(rCase.mIn);
        WADFile::EliminateBisectors(tList.get());
        EXPECT_EQ(CornersOf(tList.get()), rCase.mOut);
    }
    WADFile::EliminateBisectors(nullptr);
}

TEST_F(WADCutting, TheEarTestsRefuseReflexTipsCrossingsAndOutsideEars)
{
    std::unique_ptr<BirchLinkedList> tOutline = CornerList({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    auto tVertex = [](float pX, float pY) {
        UDMFVertex tVertex;
        tVertex.Initialize();
        tVertex.mX = pX;
        tVertex.mY = pY;
        return tVertex;
    };
    // Preset to a value no turn can have, so that a call that leaves the angle alone can be told
    // from one that writes it.
    float tAngle = -1.0f;
    // A convex tip inside the outline: its area.
    EXPECT_EQ(IsLegalCut(tVertex(0, 0), tVertex(2, 0), tVertex(2, 1), tOutline.get(), &tAngle), 1.0f);
    // The angle is the turn from one side's direction to the next, not the inner angle of the
    // corner. A straight tip gives 0 and a square corner a quarter turn, so a larger value means a
    // sharper ear.
    EXPECT_FLOAT_EQ(tAngle, 1.5707964f);
    // The reflex corner: its turn is past a half turn, and the angle is still written.
    EXPECT_EQ(IsLegalCut(tVertex(2, 1), tVertex(1, 1), tVertex(1, 2), tOutline.get(), &tAngle), 0.0f);
    // The sides run along (-1,0) and then (0,1), a quarter turn clockwise. Counted anticlockwise
    // that is three quarters of a turn, about 4.71, which is how a reflex corner is told from a
    // convex one.
    EXPECT_GT(tAngle, 3.1415925f);
    // The new side from (0, 2) to (2, 0) touches the reflex corner.
    EXPECT_EQ(IsLegalCut(tVertex(0, 2), tVertex(0, 0), tVertex(2, 0), tOutline.get(), &tAngle), 0.0f);
    // A straight tip.
    EXPECT_EQ(IsLegalCut(tVertex(0, 0), tVertex(1, 0), tVertex(2, 0), tOutline.get(), &tAngle), 0.0f);
    EXPECT_EQ(tAngle, 0.0f);
    tAngle = -1.0f;
    EXPECT_EQ(IsLegalCut(tVertex(0, 0), tVertex(2, 0), tVertex(2, 1), nullptr, &tAngle), 0.0f);
    // Without an outline the result is 0 and the angle isn't written, so a caller has to give it a
    // starting value.
    EXPECT_EQ(tAngle, -1.0f);

    // The segment from (0,2) to (2,0) passes through the corner (1,1) at its middle, and that
    // counts as crossing. The next one merely ends on the corners (0,0) and (1,1), which doesn't
    // count; otherwise no cut between two corners could be allowed.
    EXPECT_TRUE(WADFile::DoesLineCrossAnyOther(0, 2, 2, 0, tOutline.get()));
    EXPECT_FALSE(WADFile::DoesLineCrossAnyOther(0, 0, 1, 1, tOutline.get()));
    EXPECT_FALSE(WADFile::DoesLineCrossAnyOther(0, 2, 2, 0, nullptr));

    // Another polygon crossed by a side of the ear refuses it.
    std::unique_ptr<WAD_FloorPoly> tOther = Polygon({{1, -1}, {1.5f, -1}, {1.5f, 0.5f}});
    BirchLinkedList tOthers(false);
    tOthers.AddElementAsTail("X", tOther.get());
    // The other triangle's side at x = 1.5 runs from y = -1 to 0.5 and so crosses the ear's side
    // along y = 0. The next ear lies wholly at y = 1 and above, clear of it. A null list means
    // there are no others to cross.
    EXPECT_TRUE(CutsAnyAdditionalPolys(tVertex(0, 0), tVertex(2, 0), tVertex(2, 1), &tOthers));
    EXPECT_FALSE(CutsAnyAdditionalPolys(tVertex(0, 2), tVertex(0, 1), tVertex(0.5f, 2), &tOthers));
    EXPECT_FALSE(CutsAnyAdditionalPolys(tVertex(0, 0), tVertex(2, 0), tVertex(2, 1), nullptr));
}

TEST_F(WADCutting, TheNarrowestCutNeedsTheAreasToAddUpExactly)
{
    // Two lists are needed: ears are taken off the first, while the second is the outline that the
    // legality of each cut is tested against.
    std::unique_ptr<BirchLinkedList> tCorners = CornerList({{0, 0}, {4, 0}, {4, 4}, {2, 10}, {0, 4}});
    std::unique_ptr<BirchLinkedList> tCopy = CornerList({{0, 0}, {4, 0}, {4, 4}, {2, 10}, {0, 4}});
    // The whole area is 28 here. An ear is accepted when the running area, the area left without
    // its tip and its own area add up to that: for slot 3, 0 + 16 + 12 = 28.
    WADFile::xStaticArea = AreaOfPoly(tCorners.get());
    WADFile::xRunningArea = 0.0f;
    EXPECT_EQ(FindNarrowestCut(tCorners.get(), tCopy.get(), nullptr), 3);
    // A running area that does not add up refuses every ear.
    WADFile::xRunningArea = 0.5f;
    // Now the sum for slot 3 is 0.5 + 16 + 12 = 28.5, and the other ears are off by the same half,
    // so -1 reports that no ear can be cut. A missing list gives -1 as well.
    EXPECT_EQ(FindNarrowestCut(tCorners.get(), tCopy.get(), nullptr), -1);
    EXPECT_EQ(FindNarrowestCut(nullptr, tCopy.get(), nullptr), -1);
    EXPECT_EQ(FindNarrowestCut(tCorners.get(), nullptr, nullptr), -1);

    // One ear through MakeMonotone: appended to the pieces and taken off the corners.
    WADFile::xRunningArea = 0.0f;
    // Each piece is a corner list of its own, so this list owns lists.
    BirchLinkedList tPieces(true);
    bool tSliced = false;
    WADFile::MakeMonotone(tCorners.get(), tCopy.get(), &tPieces, tSliced, nullptr);
    EXPECT_TRUE(tSliced);
    ASSERT_EQ(tPieces.GetListSize(), 1);
    EXPECT_EQ(CornersOf(static_cast<BirchLinkedList*>(tPieces.GetHead())), (Corners{{4, 4}, {2, 10}, {0, 4}}));
    EXPECT_EQ(CornersOf(tCorners.get()), (Corners{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    // The ear's area, 4 * 6 / 2 = 12, has moved into the running area, so the next choice still
    // compares with the same total of 28.
    EXPECT_EQ(WADFile::xRunningArea, 12.0f);
    // Cutting goes on down to three corners, then stops.
    WADFile::MakeMonotone(tCorners.get(), tCopy.get(), &tPieces, tSliced, nullptr);
    EXPECT_EQ(tPieces.GetListSize(), 2);
    EXPECT_EQ(tCorners->GetListSize(), 3);
    // Cleared before the call, so that a true afterwards could come from nothing but a cut. With
    // three corners left there is no ear to take.
    tSliced = false;
    WADFile::MakeMonotone(tCorners.get(), tCopy.get(), &tPieces, tSliced, nullptr);
    EXPECT_FALSE(tSliced);
    EXPECT_EQ(tPieces.GetListSize(), 2);
}

// The choice written out plainly with the shared area helpers, for the random test.
int ReferenceNarrowestCut(BirchLinkedList* pCorners, BirchLinkedList* pCopy)
{
    const Corners tCorners = CornersOf(pCorners);
    const int tCount = static_cast<int>(tCorners.size());
    // A triangle has no ear to give up, so there is nothing to choose.
    if (tCount <= 3) return -1;
    auto tVertex = [&](int pSlot) { return *static_cast<const UDMFVertex*>(pCorners->GetElementBySlot(pSlot)); };
    int tBest = -1;
    float tBestAngle = 0.0f;
    for (int i = 0; i < tCount; i++) {
        // The neighbours wrap round: slot 0 follows the last slot, and the last slot is followed
        // by slot 0.
        const UDMFVertex tA = tVertex(i == 0 ? tCount - 1 : i - 1);
        const UDMFVertex tB = tVertex(i);
        const UDMFVertex tC = tVertex((i + 1) % tCount);
        float tAngle = 0.0f;
        const float tArea = IsLegalCut(tA, tB, tC, pCopy, &tAngle);
        // The strict comparison of angles leaves a tie with the lower slot. The brackets in the
        // sum matter too: float addition depends on its order, and the equality is exact, so
        // summing in another order could accept or refuse different ears than the tested function.
        if (tArea > 0.0f && tAngle > tBestAngle && !CutsAnyAdditionalPolys(tA, tB, tC, nullptr) &&
            (WADFile::xRunningArea + AreaOfPolyWithout(pCorners, i)) + AreaOfTriangle(tA.mX, tA.mY, tB.mX, tB.mY, tC.mX, tC.mY) ==
                WADFile::xStaticArea) {
            tBest = i;
            tBestAngle = tAngle;
        }
    }
    return tBest;
}

TEST_F(WADCutting, TheChoiceOfEarMatchesThePlainRuleOnRandomOutlines)
{
    srand(46);
    int tCuts = 0;
    int tRefused = 0;
    for (int tRound = 0; tRound < 300; tRound++) {
        // A star-shaped outline far from the origin, so that area sums round.
        const int tCount = 5 + rand() % 12;
        // Near 20000 neighbouring floats are about 0.002 apart, so the corners themselves are
        // already rounded, and the area sums sometimes miss the total.
        const float tCentreX = static_cast<float>(rand() % 20000) + 0.37f;
        const float tCentreY = static_cast<float>(rand() % 20000) + 0.61f;
        Corners tShape;
        for (int i = 0; i < tCount; i++) {
            // The angle grows from corner to corner and the radius stays positive, from 20 to just
            // under 220. The outline therefore doesn't cross itself and already runs
            // anticlockwise, so it needs no turning before it is cut.
            const float tAngle = 6.2831853f * static_cast<float>(i) / static_cast<float>(tCount);
            const float tRadius = 20.0f + static_cast<float>(rand() % 4000) * 0.05f;
            tShape.push_back({tCentreX + tRadius * cosf(tAngle), tCentreY + tRadius * sinf(tAngle)});
        }
        std::unique_ptr<BirchLinkedList> tCorners = CornerList(tShape);
        std::unique_ptr<BirchLinkedList> tCopy = CornerList(tShape);
        WADFile::xStaticArea = AreaOfPoly(tCorners.get());
        WADFile::xRunningArea = 0.0f;
        BirchLinkedList tPieces(true);
        for (bool tSliced = true; tSliced;) {
            // The plain rule is asked before the cut, because MakeMonotone changes both the
            // corners and the running area that the rule reads. Both choices have to see the same
            // state.
            const int tWant = ReferenceNarrowestCut(tCorners.get(), tCopy.get());
            ASSERT_EQ(FindNarrowestCut(tCorners.get(), tCopy.get(), nullptr), tWant) << tRound;
            tSliced = false;
            WADFile::MakeMonotone(tCorners.get(), tCopy.get(), &tPieces, tSliced, nullptr);
            tCuts += tSliced;
        }
        // The loop ended because no ear was cut. If more than three corners are left, each
        // remaining ear was refused.
        tRefused += tCorners->GetListSize() > 3;
    }
    // Both outcomes were seen: ears cut, and ears refused by rounding.
    EXPECT_GT(tCuts, 300);
    EXPECT_GT(tRefused, 0);
}

// The cutting step cleans and turns an outline on a run of its corners, and the
// tracing step turns it in place; on random short outlines (repeated, straight and
// folded corners, either way round) both must give what the list operations give.
TEST_F(WADCutting, OutlinesAreCleanedAndTurnedAsTheListOperationsDo)
{
    // A small generator of its own gives the same outlines on each platform, which rand does not
    // promise. The unsigned multiplication wraps by definition, and the upper 16 bits are used
    // because the low bits of such a generator repeat quickly.
    uint32_t tSeed = 4501;
    auto tNext = [&tSeed](uint32_t pBelow) {
        tSeed = tSeed * 1103515245u + 12345u;
        return (tSeed >> 16) % pBelow;
    };
    int tWhole = 0;
    for (int tRound = 0; tRound < 3000; tRound++) {
        Corners tShape;
        const uint32_t tCount = 3 + tNext(6);
        for (uint32_t i = 0; i < tCount; i++) {
            if (!tShape.empty() && tNext(5) == 0) {
                tShape.push_back(tShape.back());
            } else if (tShape.size() >= 2 && tNext(5) == 0) {
                const auto& rA = tShape[tShape.size() - 2];
                const auto& rB = tShape.back();
                // Continues the last side by its own length, which makes the previous corner a
                // straight one: (0,0), (16,0) is followed by (32,0). After a repeated corner the
                // step is zero and gives one more repeat.
                tShape.push_back({rB.first + (rB.first - rA.first), rB.second + (rB.second - rA.second)});
            } else {
                // The corners come from a grid of 9 by 9 points, 16 apart, from -64 to 64. So few
                // places make folds and chance repeats likely, and these whole numbers are exact
                // in a float.
                tShape.push_back({static_cast<float>(tNext(9)) * 16.0f - 64.0f, static_cast<float>(tNext(9)) * 16.0f - 64.0f});
            }
        }

        std::unique_ptr<WAD_FloorPoly> tTurned = Polygon(tShape);
        WADFile::ForceRightHandednessFP(tTurned.get());
        std::unique_ptr<BirchLinkedList> tTurnList = CornerList(tShape);
        WADFile::ForceRightHandedness(tTurnList.get());
        ASSERT_EQ(CornersOf(tTurned.get()), CornersOf(tTurnList.get())) << tRound;

        // Cleaning comes before turning, as straight and repeated corners are to be gone before
        // the turns are counted. This pair of list operations is the reference for the cut below.
        std::unique_ptr<BirchLinkedList> tCleanList = CornerList(tShape);
        WADFile::EliminateBisectors(tCleanList.get());
        WADFile::ForceRightHandedness(tCleanList.get());
        const Corners tWant = CornersOf(tCleanList.get());
        // Five or more corners may lose ears, so the outline that comes back could not be compared
        // with the cleaned list. The turning alone has already been checked for these.
        if (tWant.size() > 4) continue;
        std::unique_ptr<WAD_FloorPoly> tOutline = Polygon(tShape);
        const std::vector<WAD_FloorPoly*> tPieces = Cut(tOutline.get(), tOutline.get());
        if (tWant.size() < 3) {
            ASSERT_TRUE(tPieces.empty()) << tRound;
            continue;
        }
        ASSERT_EQ(tPieces.size(), 1u) << tRound;
        ASSERT_EQ(CornersOf(tPieces[0]), tWant) << tRound;
        EXPECT_EQ(tPieces[0]->mFloorColors.size(), tWant.size());
        tWhole++;
    }
    // Many rounds are skipped or fold to nothing, so this makes sure that enough outlines reached
    // the full comparison.
    EXPECT_GT(tWhole, 1000);
}

TEST_F(WADCutting, PolygonDataViewsAndReplacesTheCorners)
{
    std::unique_ptr<WAD_FloorPoly> tPolygon = Polygon({{0, 0}, {4, 0}, {4, 4}});
    std::unique_ptr<BirchLinkedList> tView(WADFile::GetPolygonData(tPolygon.get()));
    ASSERT_EQ(tView->GetListSize(), 3);
    // The view points at the polygon's own corners and copies none of them, so it depends on that
    // storage staying in place. The caller owns the list itself.
    EXPECT_EQ(tView->GetHead(), &tPolygon->mVertices[0]);
    // This drops the middle corner from the view; it is the upload that brings the change to the
    // polygon. The upload reads corners lying in the very array it replaces, so it must take them
    // out before resizing.
    tView->RemoveElementI(1);
    WADFile::ReuploadPolygonData(tPolygon.get(), tView.get());
    EXPECT_EQ(CornersOf(tPolygon.get()), (Corners{{0, 0}, {4, 4}}));
    EXPECT_EQ(tPolygon->mCeilingColors.size(), 2u);
    EXPECT_EQ(WADFile::GetPolygonData(nullptr), nullptr);
    WADFile::ReuploadPolygonData(tPolygon.get(), nullptr);
    // A null list leaves the corners as they were and does not clear them.
    EXPECT_EQ(tPolygon->GetVertexCount(), 2);
}

TEST_F(WADCutting, InternalPolygonsAreFoundAndJoinedWithTwoBridges)
{
    std::unique_ptr<WAD_FloorPoly> tOuter = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    std::unique_ptr<WAD_FloorPoly> tInner = Polygon({{4, 4}, {6, 4}, {6, 6}, {4, 6}});
    std::unique_ptr<WAD_FloorPoly> tCrossing = Polygon({{8, 8}, {12, 8}, {12, 12}});
    std::unique_ptr<WAD_FloorPoly> tOutside = Polygon({{20, 20}, {22, 20}, {22, 22}});
    EXPECT_TRUE(IsPolygonWithin(tOuter.get(), tInner.get()));
    // One corner of this triangle, (8,8), is inside, but the other two are not, and that is not
    // enough. A polygon isn't within itself either.
    EXPECT_FALSE(IsPolygonWithin(tOuter.get(), tCrossing.get()));
    EXPECT_FALSE(IsPolygonWithin(tOuter.get(), tOutside.get()));
    EXPECT_FALSE(IsPolygonWithin(tOuter.get(), tOuter.get()));
    EXPECT_FALSE(IsPolygonWithin(nullptr, tInner.get()));

    BirchLinkedList tInternals(false);
    tInternals.AddElementAsTail("X", tInner.get());
    tOuter->rInternalPolygons = &tInternals;
    BirchLinkedList tAll(false);
    WADFile::CheckInternalPolygons(tOuter.get(), &tAll);
    ktest::StderrCapture tErrors;
    WADFile::CutInternalPolygons(tOuter.get(), &tAll);
    const std::string tText = tErrors.Stop();
    // The printed lines show which corners the bridges use. North is the smaller y: the outline
    // gives (10,0) and (10,10), the hole (4,4) and (6,6). Each line is looked up by itself, so
    // their order isn't checked.
    for (const char* rLine : {"New best N slot is 1\n", "New best S slot is 2\n", "Slice vertex NorthMost: 10 0\n",
                              "Slice vertex NorthIntr: 4 4\n", "Slice vertex SouthIntr: 6 6\n", "Slice vertex SouthMost: 10 10\n"}) {
        EXPECT_NE(tText.find(rLine), std::string::npos) << rLine << tText;
    }
    // From the south slot round to the north slot, then the hole from its north
    // corner round to its south corner.
    EXPECT_EQ(CornersOf(tOuter.get()), (Corners{{10, 10}, {0, 10}, {0, 0}, {10, 0}, {4, 4}, {6, 4}, {6, 6}}));
    // The joined hole is taken off the list of inner polygons. That list doesn't own it, so the
    // test still holds the hole.
    EXPECT_EQ(tInternals.GetListSize(), 0);

    // Both argument orders are tried, so a helper that simply returned its first or its second
    // argument would fail.
    EXPECT_EQ(Lowest(2.0f, 5.0f), 2.0f);
    EXPECT_EQ(Lowest(5.0f, 2.0f), 2.0f);
    EXPECT_EQ(Highest(2.0f, 5.0f), 5.0f);
    EXPECT_EQ(Highest(5.0f, 2.0f), 5.0f);
}

} // namespace
