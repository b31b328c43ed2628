// The floor pass: outlines traced from the lines of each sector, the involvement of
// shared and same-sector lines, gaps, missing flats, outline numbering, bad indices,
// and the height of floor corners (vertex heights and plane alignment).
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/GeometryFixtures.h"

#include <cmath>

namespace {

using geofix::MapText;

class WADFloorPass : public geofix::GeometryTest
{
protected:
    // A square of 128 whose corners start at (pX, pY), as one ring of the sector.
    static void Square(MapText& rMap, float pX, float pY, int pSector)
    {
        rMap.Ring({rMap.Vertex(pX, pY), rMap.Vertex(pX + 128, pY), rMap.Vertex(pX + 128, pY + 128), rMap.Vertex(pX, pY + 128)}, pSector);
    }
    static std::vector<WAD_FloorPoly*> Outlines(WADFile* pFile)
    {
        std::vector<WAD_FloorPoly*> tOut;
        for (BirchLinkedListEntry* rEntry = pFile->GetSectorOutlines()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tOut.push_back(static_cast<WAD_FloorPoly*>(rEntry->rData));
        }
        return tOut;
    }
};

TEST_F(WADFloorPass, ASquareGivesOneOutlineOfFiveCornersAndOnePiece)
{
    MapText tMap;
    Square(tMap, 0, 0, tMap.Sector(8, 120));
    WADFile* rFile = Activate(tMap);

    const std::vector<WAD_FloorPoly*> tOutlines = Outlines(rFile);
    ASSERT_EQ(tOutlines.size(), 1u);
    const WAD_FloorPoly* rOutline = tOutlines[0];
    ASSERT_EQ(rOutline->GetVertexCount(), 5);
    EXPECT_TRUE(rOutline->mVertices[4].CompareTo(rOutline->mVertices[0]));
    EXPECT_EQ(rOutline->mOutlineNumber, 0);
    EXPECT_EQ(rOutline->mSectorIndex, 0);
    EXPECT_EQ(rOutline->mFloorHeight, 8);
    EXPECT_EQ(rOutline->mCeilingHeight, 120);
    // A processed outline's copy carries no flats.
    EXPECT_EQ(rOutline->rFloorTexture, nullptr);

    ASSERT_EQ(rFile->GetFloors().size(), 1u);
    const WAD_FloorPoly& rFloor = rFile->GetFloors()[0];
    EXPECT_TRUE(rFile->AreFloorsReady());
    EXPECT_EQ(rFloor.GetVertexCount(), 4);
    EXPECT_EQ(rFloor.mSectorIndex, 0);
    EXPECT_EQ(rFloor.rFloorTexture, rFile->GetFlatTexture("FLOOR1"));
    EXPECT_EQ(rFloor.rCeilingTexture, rFile->GetFlatTexture("CEIL1"));
    EXPECT_EQ(rFloor.mFloorColors.size(), 4u);
    EXPECT_FLOAT_EQ(rFloor.mFloorColors[0].a, 1.0f);
    // The stored y is the map's negated. Tracing left line 0 through its first vertex,
    // so the outline runs backwards from its second; the closing corner is dropped.
    const float tExpected[4][2] = {{128, 0}, {0, 0}, {0, -128}, {128, -128}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(rFloor.mVertices[i].mX, tExpected[i][0]) << i;
        EXPECT_EQ(rFloor.mVertices[i].mY, tExpected[i][1]) << i;
    }
    // The caller's copy of the tables comes back: no side stays consumed.
    for (const UDMFLinedef& rLine : rFile->GetLinedefs()) EXPECT_NE(rLine.mSideFront, -1);
}

TEST_F(WADFloorPass, ALineWithOneSectorOnBothSidesIsNeverTraced)
{
    MapText tMap;
    const int tSector = tMap.Sector(0, 128);
    Square(tMap, 0, 0, tSector);
    // A diagonal inside the square, with the square's sector on both sides.
    tMap.Line(0, 2, tMap.Side(tSector), tMap.Side(tSector));
    WADFile* rFile = Activate(tMap);
    const std::vector<WAD_FloorPoly*> tOutlines = Outlines(rFile);
    ASSERT_EQ(tOutlines.size(), 1u);
    EXPECT_EQ(tOutlines[0]->GetVertexCount(), 5);
    EXPECT_EQ(rFile->GetFloors().size(), 1u);
}

TEST_F(WADFloorPass, ASharedLineTakesPartInOneOutlineOfEachSector)
{
    MapText tMap;
    const int tA = tMap.Sector(0, 128);
    const int tB = tMap.Sector(16, 128);
    const int v0 = tMap.Vertex(0, 0), v1 = tMap.Vertex(128, 0), v2 = tMap.Vertex(256, 0);
    const int v3 = tMap.Vertex(256, 128), v4 = tMap.Vertex(128, 128), v5 = tMap.Vertex(0, 128);
    tMap.Line(v1, v4, tMap.Side(tA), tMap.Side(tB));
    tMap.Line(v0, v1, tMap.Side(tA));
    tMap.Line(v4, v5, tMap.Side(tA));
    tMap.Line(v5, v0, tMap.Side(tA));
    tMap.Line(v1, v2, tMap.Side(tB));
    tMap.Line(v2, v3, tMap.Side(tB));
    tMap.Line(v3, v4, tMap.Side(tB));
    WADFile* rFile = Activate(tMap);

    const std::vector<WAD_FloorPoly*> tOutlines = Outlines(rFile);
    ASSERT_EQ(tOutlines.size(), 2u);
    EXPECT_EQ(tOutlines[0]->mSectorIndex, tA);
    EXPECT_EQ(tOutlines[1]->mSectorIndex, tB);
    EXPECT_EQ(tOutlines[1]->mOutlineNumber, 1);
    EXPECT_EQ(rFile->GetFloors().size(), 2u);

    // Tracing by hand: the shared line starts at 2 and ends at 0, one per sector.
    std::vector<int> tCounters = {2, 1, 1, 1, 1, 1, 1};
    std::unique_ptr<WAD_FloorPoly> tFirst(rFile->ScanPolygon(0, 0, tA, tCounters.data()));
    ASSERT_NE(tFirst, nullptr);
    EXPECT_EQ(tCounters[0], 1);
    EXPECT_EQ(tFirst->GetVertexCount(), 5);
    std::unique_ptr<WAD_FloorPoly> tSecond(rFile->ScanPolygon(1, 0, tB, tCounters.data()));
    ASSERT_NE(tSecond, nullptr);
    EXPECT_EQ(tCounters, std::vector<int>(7, 0));
    // Tracing consumed the sides facing each sector, except the start line's.
    EXPECT_NE(rFile->GetLinedefs()[0].mSideFront, -1);
    EXPECT_EQ(rFile->GetLinedefs()[1].mSideFront, -1);
    EXPECT_EQ(rFile->GetLinedefs()[4].mSideFront, -1);
}

TEST_F(WADFloorPass, AGapGivesNoOutlineAndUsesUpNoNumber)
{
    MapText tMap;
    const int tOpen = tMap.Sector(0, 128);
    const int tClosed = tMap.Sector(0, 128);
    const int a = tMap.Vertex(-300, 0), b = tMap.Vertex(-200, 0), c = tMap.Vertex(-200, 100), d = tMap.Vertex(-300, 100);
    tMap.Line(a, b, tMap.Side(tOpen));
    tMap.Line(b, c, tMap.Side(tOpen));
    tMap.Line(c, d, tMap.Side(tOpen));
    Square(tMap, 0, 0, tClosed);
    WADFile* rFile = Activate(tMap);
    const std::vector<WAD_FloorPoly*> tOutlines = Outlines(rFile);
    ASSERT_EQ(tOutlines.size(), 1u);
    EXPECT_EQ(tOutlines[0]->mSectorIndex, tClosed);
    EXPECT_EQ(tOutlines[0]->mOutlineNumber, 0);
    ASSERT_EQ(rFile->GetFloors().size(), 1u);
    EXPECT_EQ(rFile->GetFloors()[0].mSectorIndex, tClosed);
}

TEST_F(WADFloorPass, MissingFlatsAreReportedAndAMissingFloorDropsThePiece)
{
    MapText tMap;
    Square(tMap, 0, 0, tMap.Sector(0, 128, "NOFLOOR", "CEIL1"));
    Square(tMap, 256, 0, tMap.Sector(0, 128, "FLOOR1", "NOCEIL"));
    WADFile* rFile = Activate(tMap);
    EXPECT_NE(mLog.find("Warning: Flat NOFLOOR was not found!\n"), std::string::npos) << mLog;
    EXPECT_NE(mLog.find("Warning: Flat NOCEIL was not found!\n"), std::string::npos) << mLog;
    ASSERT_EQ(rFile->GetFloors().size(), 1u);
    EXPECT_EQ(rFile->GetFloors()[0].mSectorIndex, 1);
    EXPECT_EQ(rFile->GetFloors()[0].rCeilingTexture, nullptr);
    EXPECT_EQ(Outlines(rFile).size(), 2u);
}

TEST_F(WADFloorPass, NoPieceLeavesTheFloorsNotReady)
{
    MapText tMap;
    Square(tMap, 0, 0, tMap.Sector(0, 128, "NOFLOOR"));
    WADFile* rFile = Activate(tMap);
    EXPECT_TRUE(rFile->GetFloors().empty());
    EXPECT_FALSE(rFile->AreFloorsReady());
}

TEST_F(WADFloorPass, BadIndicesAndFlatSectorsAreLeftOut)
{
    MapText tMap;
    const int tGood = tMap.Sector(0, 128);
    const int tFlat = tMap.Sector(0, 128);
    Square(tMap, 0, 0, tGood);
    // Lines naming vertices, sides and sectors that do not exist, negative ones too.
    const int tFar = tMap.Vertex(500, 500);
    tMap.Line(tFar, 99, tMap.Side(tGood));
    tMap.Line(-3, tFar, tMap.Side(tGood));
    tMap.Line(tFar, 0, 77, -9);
    tMap.Line(0, tFar, tMap.Side(42));
    tMap.Line(tFar, 1, tMap.Side(-2), tMap.Side(tGood));
    // A sector of two lines running back and forth: no area.
    const int p = tMap.Vertex(300, 300), q = tMap.Vertex(400, 300);
    tMap.Line(p, q, tMap.Side(tFlat));
    tMap.Line(q, p, tMap.Side(tFlat));
    WADFile* rFile = Activate(tMap);
    ASSERT_TRUE(rFile->IsLevelActive());
    // The reader keeps the bad lines; the pass is what must pass over them.
    ASSERT_EQ(rFile->GetLinedefs().size(), 11u);
    for (const WAD_FloorPoly& rFloor : rFile->GetFloors()) {
        EXPECT_GE(rFloor.GetVertexCount(), 3);
        EXPECT_NE(rFloor.mSectorIndex, tFlat);
    }
    ASSERT_FALSE(rFile->GetFloors().empty());
    EXPECT_EQ(rFile->GetFloors()[0].mSectorIndex, tGood);

    // The tracing entry points refuse what lies outside their tables.
    std::vector<int> tCounters(rFile->GetLinedefs().size(), 1);
    EXPECT_EQ(rFile->ScanPolygon(0, -1, tGood, tCounters.data()), nullptr);
    EXPECT_EQ(rFile->ScanPolygon(0, 999, tGood, tCounters.data()), nullptr);
    EXPECT_EQ(rFile->ScanPolygon(0, 0, 55, tCounters.data()), nullptr);
    EXPECT_EQ(rFile->ScanPolygon(0, 0, tGood, nullptr), nullptr);
    EXPECT_EQ(rFile->GetConnectingLinedef(-1, 0, -1, tGood, tCounters.data()), -1);
    EXPECT_EQ(rFile->GetConnectingLinedef(0, 999, -1, tGood, tCounters.data()), -1);
    EXPECT_EQ(rFile->GetConnectingLinedef(0, 0, -1, -4, tCounters.data()), -1);
}

TEST_F(WADFloorPass, CornerHeightsFollowVertexHeightsAndPlaneAlignment)
{
    MapText tMap;
    const int tF = tMap.Sector(0, 128);
    const int tB = tMap.Sector(64, 200);
    const int v0 = tMap.Vertex(0, 0), v1 = tMap.Vertex(128, 0, "zfloor = 24.5;\nzceiling = 99;\n");
    const int v2 = tMap.Vertex(256, 0), v3 = tMap.Vertex(256, 128), v4 = tMap.Vertex(128, 128), v5 = tMap.Vertex(0, 128);
    // The shared line aligns F's floor to B's (mode 1).
    tMap.Line(v1, v4, tMap.Side(tF), tMap.Side(tB), "special = 181;\narg0 = 1;\n");
    tMap.Line(v0, v1, tMap.Side(tF));
    tMap.Line(v4, v5, tMap.Side(tF));
    tMap.Line(v5, v0, tMap.Side(tF));
    tMap.Line(v1, v2, tMap.Side(tB));
    tMap.Line(v2, v3, tMap.Side(tB));
    tMap.Line(v3, v4, tMap.Side(tB));
    WADFile* rFile = Activate(tMap);

    auto tCornerAt = [](const WAD_FloorPoly& pPolygon, float pX, float pY) {
        for (int i = 0; i < pPolygon.GetVertexCount(); i++) {
            if (pPolygon.mVertices[i].mX == pX && pPolygon.mVertices[i].mY == pY) return i;
        }
        return -1;
    };
    const WAD_FloorPoly* rPolyF = nullptr;
    const WAD_FloorPoly* rPolyB = nullptr;
    for (const WAD_FloorPoly& rFloor : rFile->GetFloors()) (rFloor.mSectorIndex == tF ? rPolyF : rPolyB) = &rFloor;
    ASSERT_NE(rPolyF, nullptr);
    ASSERT_NE(rPolyB, nullptr);
    struct Case
    {
        const WAD_FloorPoly* mPolygon;
        float mX, mY;
        bool mFloor;
        float mHeight;
    };
    const Case tCases[] = {
        {rPolyF, 128, 0, true, 24.5f},  // its own "zfloor" wins over the aligned line
        {rPolyF, 128, -128, true, 64},  // on the aligned line: B's floor
        {rPolyF, 0, 0, true, 0},        // elsewhere: F's floor
        {rPolyF, 128, 0, false, 99},    // its own "zceiling"
        {rPolyF, 128, -128, false, 128}, // ceilings are never aligned
        {rPolyB, 128, -128, true, 64},  // B's corners are unaffected
        {rPolyB, 256, 0, true, 64},
    };
    for (const Case& rCase : tCases) {
        const int tCorner = tCornerAt(*rCase.mPolygon, rCase.mX, rCase.mY);
        ASSERT_GE(tCorner, 0) << rCase.mX << "," << rCase.mY;
        EXPECT_EQ(rFile->GetCorrectZ(rCase.mPolygon, tCorner, rCase.mFloor), rCase.mHeight) << rCase.mX << "," << rCase.mY;
    }
    EXPECT_EQ(rFile->GetCorrectZ(rPolyF, rPolyF->GetVertexCount(), true), 0.0f);
    EXPECT_EQ(rFile->GetCorrectZ(rPolyF, -1, true), 0.0f);
    EXPECT_EQ(rFile->GetCorrectZ(nullptr, 0, true), 0.0f);
    WAD_FloorPoly tStray;
    tStray.AllocVertices(3);
    tStray.mSectorIndex = 9;
    EXPECT_EQ(rFile->GetCorrectZ(&tStray, 0, true), 0.0f);
}

} // namespace

namespace {

// A fan of pTriangles triangular sectors around one vertex, each spoke shared by the
// two sectors beside it.
MapText Fan(int pTriangles)
{
    MapText tMap;
    const int tCentre = tMap.Vertex(0, 0);
    std::vector<int> tRim;
    std::vector<int> tSectors;
    for (int i = 0; i < pTriangles; i++) {
        const double tAngle = 6.283185307179586 * i / pTriangles;
        tRim.push_back(tMap.Vertex(static_cast<float>(std::lround(4096.0 * std::cos(tAngle))),
                                   static_cast<float>(std::lround(4096.0 * std::sin(tAngle)))));
        tSectors.push_back(tMap.Sector(0, 128));
    }
    for (int i = 0; i < pTriangles; i++) {
        tMap.Line(tCentre, tRim[i], tMap.Side(tSectors[i]), tMap.Side(tSectors[(i + pTriangles - 1) % pTriangles]));
    }
    for (int i = 0; i < pTriangles; i++) tMap.Line(tRim[(i + 1) % pTriangles], tRim[i], tMap.Side(tSectors[i]));
    return tMap;
}

} // namespace

// Tracing reads only the lines of a vertex that face the sector being traced, so a
// crowded vertex costs each step a few lines, not every line ending there.
TEST_F(WADFloorPass, AFanAroundOneVertexReadsAFewLinesPerStep)
{
    constexpr int cxTriangles = 64;
    WADFile* rFile = Activate(Fan(cxTriangles));
    EXPECT_EQ(rFile->GetFloors().size(), static_cast<size_t>(cxTriangles));
    EXPECT_LE(rFile->GetTraceLineTests(), 12 * cxTriangles);
}

namespace {

// One star-shaped sector of pCorners corners, its tips alternately 2,000 and 1,000
// units out: no corner of it is straight, and no two of its sides cross.
MapText Star(int pCorners)
{
    MapText tMap;
    const int tSector = tMap.Sector(0, 128);
    std::vector<int> tCorners;
    for (int i = 0; i < pCorners; i++) {
        const double tAngle = 6.283185307179586 * i / pCorners;
        const double tRadius = (i % 2 == 0) ? 2000.0 : 1000.0;
        tCorners.push_back(tMap.Vertex(static_cast<float>(std::lround(tRadius * std::cos(tAngle))),
                                       static_cast<float>(std::lround(tRadius * std::sin(tAngle)))));
    }
    tMap.Ring(tCorners, tSector);
    return tMap;
}

} // namespace

// An outline of more corners than are cut is kept whole as one floor piece, with one
// line, instead of going to the grid fallback, whose cells along its thousands of
// sides cost seconds; one at the limit is cut as any other. Nothing reaches the grid.
TEST_F(WADFloorPass, AnOutlinePastTheCornerLimitIsKeptWholeWithOneLine)
{
    struct Case
    {
        int mCorners;
        bool mKeptWhole;
    };
    const Case tCases[] = {{WADFile::cxCutCornerLimit, false}, {WADFile::cxCutCornerLimit + 2, true}};
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mCorners);
        WADFile* rFile = Activate(Star(rCase.mCorners));
        ASSERT_TRUE(rFile->IsLevelActive());
        EXPECT_EQ(rFile->GetGridCellsMade(), 0);
        EXPECT_EQ(rFile->GetGridEdgeTests(), 0);
        ASSERT_FALSE(rFile->GetFloors().empty());
        size_t tLines = 0;
        for (size_t tAt = mLog.find("kept whole as one piece"); tAt != std::string::npos; tAt = mLog.find("kept whole", tAt + 1)) {
            tLines++;
        }
        if (rCase.mKeptWhole) {
            ASSERT_EQ(rFile->GetFloors().size(), 1u);
            EXPECT_EQ(rFile->GetFloors()[0].GetVertexCount(), rCase.mCorners);
            EXPECT_EQ(tLines, 1u) << mLog;
        } else {
            EXPECT_GT(rFile->GetFloors().size(), 1u);
            EXPECT_EQ(tLines, 0u) << mLog;
        }
    }
}
