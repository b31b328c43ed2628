// 3D floors: which control sectors stand in a sector's polygons, and the side walls
// along the polygons' outline edges.
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/GeometryFixtures.h"

#include <algorithm>
#include <cmath>

namespace {

using geofix::MapText;

class WAD3DFloors : public geofix::GeometryTest
{
protected:
    // A control sector (floor 32, ceiling 64) off to the side with a control line
    // tagging pTag; returns the control sector.
    static int Control(MapText& rMap, int pTag, float pX, const std::string& pSideExtra = "texturemiddle = \"WALL1\";\noffsetx = 3;\n")
    {
        const int tControl = rMap.Sector(32, 64);
        const int a = rMap.Vertex(pX, 1000), b = rMap.Vertex(pX + 64, 1000), c = rMap.Vertex(pX + 64, 1064), d = rMap.Vertex(pX, 1064);
        rMap.Line(a, b, rMap.Side(tControl, pSideExtra), -1, "special = 160;\narg0 = " + std::to_string(pTag) + ";\n");
        rMap.Line(b, c, rMap.Side(tControl));
        rMap.Line(c, d, rMap.Side(tControl));
        rMap.Line(d, a, rMap.Side(tControl));
        return tControl;
    }
    static std::vector<WAD_WallPoly> FloorWalls(WADFile* pFile)
    {
        std::vector<WAD_WallPoly> tOut;
        for (const WAD_WallPoly& rWall : pFile->GetWalls()) {
            if (rWall.mIs3DFloorWall) tOut.push_back(rWall);
        }
        return tOut;
    }
};

TEST_F(WAD3DFloors, ASquareTargetGetsFourWallsAlongItsLines)
{
    MapText tMap;
    const int tTarget = tMap.Sector(0, 128, "FLOOR1", "CEIL1", "id = 4;\n");
    tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(128, 0), tMap.Vertex(128, 128), tMap.Vertex(0, 128)}, tTarget);
    const int tControl = Control(tMap, 4, 500);
    WADFile* rFile = Activate(tMap);

    const WAD_FloorPoly* rTarget = nullptr;
    for (const WAD_FloorPoly& rFloor : rFile->GetFloors()) {
        if (rFloor.mSectorIndex == tTarget) rTarget = &rFloor;
        else EXPECT_EQ(rFloor.Get3DFloorCount(), 0);
    }
    ASSERT_NE(rTarget, nullptr);
    EXPECT_EQ(rTarget->mControlSectors, std::vector<int>{tControl});
    EXPECT_EQ(rTarget->mControlLinedefs, std::vector<int>{4});

    const std::vector<WAD_WallPoly> tWalls = FloorWalls(rFile);
    ASSERT_EQ(tWalls.size(), 4u);
    // Each runs from its linedef's v1 to its v2, whatever the polygon's order.
    const float tEnds[4][4] = {{0, 0, 128, 0}, {128, 0, 128, -128}, {128, -128, 0, -128}, {0, -128, 0, 0}};
    for (const WAD_WallPoly& rWall : tWalls) {
        bool tMatched = false;
        for (const auto& rEnd : tEnds) {
            tMatched = tMatched || (rWall.mX1 == rEnd[0] && rWall.mY1 == rEnd[1] && rWall.mX2 == rEnd[2] && rWall.mY2 == rEnd[3]);
        }
        EXPECT_TRUE(tMatched) << rWall.mX1 << "," << rWall.mY1 << " " << rWall.mX2 << "," << rWall.mY2;
        EXPECT_EQ(rWall.mTop, 64.0f);
        EXPECT_EQ(rWall.mBottom, 32.0f);
        EXPECT_EQ(rWall.mSector, tControl);
        EXPECT_STREQ(rWall.mTextureName, "WALL1");
        EXPECT_EQ(rWall.mTexWidth, 16.0f);
        // The sidedef's offsets as they are.
        EXPECT_EQ(rWall.mTexOffsetX, 3.0f);
        EXPECT_EQ(rWall.mTexOffsetY, 0.0f);
        EXPECT_FALSE(rWall.mPegBottom);
    }

    // The sector outline knows its control sectors too, without linedefs.
    const WAD_FloorPoly* rOutline = static_cast<const WAD_FloorPoly*>(rFile->GetSectorOutlines()->GetHead());
    ASSERT_NE(rOutline, nullptr);
    EXPECT_EQ(rOutline->mControlSectors, std::vector<int>{tControl});
    EXPECT_TRUE(rOutline->mControlLinedefs.empty());
}

TEST_F(WAD3DFloors, TwoControlLinesGiveTwoFloorsInLineOrder)
{
    MapText tMap;
    const int tTarget = tMap.Sector(0, 128, "FLOOR1", "CEIL1", "id = 4;\n");
    tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(128, 0), tMap.Vertex(128, 128), tMap.Vertex(0, 128)}, tTarget);
    const int tFirst = Control(tMap, 4, 500);
    const int tSecond = Control(tMap, 4, 700);
    Control(tMap, 5, 900);
    WADFile* rFile = Activate(tMap);
    for (const WAD_FloorPoly& rFloor : rFile->GetFloors()) {
        if (rFloor.mSectorIndex != tTarget) continue;
        EXPECT_EQ(rFloor.mControlSectors, (std::vector<int>{tFirst, tSecond}));
        EXPECT_EQ(rFloor.mControlLinedefs, (std::vector<int>{4, 8}));
    }
    EXPECT_EQ(FloorWalls(rFile).size(), 8u);
}

TEST_F(WAD3DFloors, TagZeroAndBadControlLinesGiveNothing)
{
    MapText tMap;
    const int tTarget = tMap.Sector(0, 128);
    tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(128, 0), tMap.Vertex(128, 128), tMap.Vertex(0, 128)}, tTarget);
    Control(tMap, 0, 500);
    // Control lines whose front side is missing or faces no sector.
    const int a = tMap.Vertex(0, 2000), b = tMap.Vertex(10, 2000);
    tMap.Line(a, b, -1, -1, "special = 160;\narg0 = 0;\n");
    tMap.Line(a, b, tMap.Side(99), -1, "special = 160;\narg0 = 0;\n");
    WADFile* rFile = Activate(tMap);
    for (const WAD_FloorPoly& rFloor : rFile->GetFloors()) EXPECT_EQ(rFloor.Get3DFloorCount(), 0);
    EXPECT_TRUE(FloorWalls(rFile).empty());
    const WAD_FloorPoly* rFloor = &rFile->GetFloors()[0];
    rFile->BuildWallsFor3DFloors(nullptr, 4, 1);
    rFile->BuildWallsFor3DFloors(rFloor, -1, 1);
    rFile->BuildWallsFor3DFloors(rFloor, 4, 77);
    rFile->BuildWallsFor3DFloors(rFloor, 8, 1);
    rFile->BuildWallsFor3DFloors(rFloor, 9, 1);
    EXPECT_TRUE(FloorWalls(rFile).empty());
}

TEST_F(WAD3DFloors, ACutTargetGetsNoWallOnItsInnerEdges)
{
    MapText tMap;
    const int tTarget = tMap.Sector(0, 128, "FLOOR1", "CEIL1", "id = 4;\n");
    // A pentagon: cut into a quadrilateral and a triangle.
    tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(128, 0), tMap.Vertex(128, 128), tMap.Vertex(64, 320), tMap.Vertex(0, 128)}, tTarget);
    Control(tMap, 4, 500);
    WADFile* rFile = Activate(tMap);
    int tTargetPieces = 0;
    for (const WAD_FloorPoly& rFloor : rFile->GetFloors()) tTargetPieces += rFloor.mSectorIndex == tTarget;
    EXPECT_EQ(tTargetPieces, 2);
    EXPECT_EQ(FloorWalls(rFile).size(), 5u);
}

// Control lines of another tag and many linedefs before the target's own lines: the
// target reads only the control lines of its tag, and each of its edges only the
// linedefs ending where the edge does, not the whole table.
TEST_F(WAD3DFloors, EdgesAndTagsReadOnlyTheirOwnLines)
{
    MapText tMap;
    // A ring of 120 lines around a sector without a tag, and 60 control lines of tag 5.
    const int tFiller = tMap.Sector(0, 128);
    std::vector<int> tRing;
    for (int i = 0; i < 120; i++) {
        const double tAngle = 6.283185307179586 * i / 120;
        tRing.push_back(tMap.Vertex(static_cast<float>(std::lround(3000 + 400 * std::cos(tAngle))),
                                    static_cast<float>(std::lround(400 * std::sin(tAngle)))));
    }
    tMap.Ring(tRing, tFiller);
    int tLastControl = -1;
    for (int i = 0; i < 15; i++) tLastControl = Control(tMap, 5, 500.0f + 100.0f * i);
    for (int i = 0; i < 45; i++) {
        const int a = tMap.Vertex(-2000, 100.0f * i), b = tMap.Vertex(-1990, 100.0f * i);
        tMap.Line(a, b, tMap.Side(tLastControl), -1, "special = 160;\narg0 = 5;\n");
    }
    // The target, its lines last, with one control line of its own tag.
    const int tControl = Control(tMap, 4, -500);
    const int tTarget = tMap.Sector(0, 128, "FLOOR1", "CEIL1", "id = 4;\n");
    tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(128, 0), tMap.Vertex(128, 128), tMap.Vertex(0, 128)}, tTarget);
    WADFile* rFile = Activate(tMap);

    int tTargetPieces = 0;
    int tTargetEdges = 0;
    for (const WAD_FloorPoly& rFloor : rFile->GetFloors()) {
        if (rFloor.mSectorIndex != tTarget) continue;
        EXPECT_EQ(rFloor.mControlSectors, std::vector<int>{tControl});
        tTargetPieces++;
        tTargetEdges += rFloor.GetVertexCount();
    }
    ASSERT_GT(tTargetPieces, 0);
    EXPECT_EQ(FloorWalls(rFile).size(), 4u);
    // One control line for each target piece and for the target's outline, and at most
    // the linedefs filed under its two ends (one here) for each edge; scanning the
    // tables would read some 60 control lines for each and 250 linedefs for each edge.
    const int64_t tRead = rFile->GetLineMatchTests();
    EXPECT_GE(tRead, tTargetPieces + 1 + 4);
    EXPECT_LE(tRead, tTargetPieces + 1 + 2 * tTargetEdges);
}

// The activation's geometry meter: every 3D floor listed and every wall made is
// booked, and past the budget the rest are left out with one line.
TEST_F(WAD3DFloors, FloorsAndWallsPastTheBudgetAreLeftOutWithOneLine)
{
    MapText tMap;
    const int tTarget = tMap.Sector(0, 128, "FLOOR1", "CEIL1", "id = 4;\n");
    tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(128, 0), tMap.Vertex(128, 128), tMap.Vertex(0, 128)}, tTarget);
    const int tFirst = Control(tMap, 4, 500);
    Control(tMap, 4, 700);
    Control(tMap, 4, 900);
    WADFile* rFile = Activate(tMap);
    ASSERT_EQ(FloorWalls(rFile).size(), 12u);
    const uint64_t tMade = rFile->GetGeometryBytesMade();
    // Three floors of two list entries on the target piece and on its outline, and
    // twelve walls.
    EXPECT_EQ(tMade, 3u * 2u * sizeof(int) * 2u + 12u * sizeof(WAD_WallPoly));

    // Again, with room left for the first floor and its walls only.
    const uint64_t tRoom = 2 * sizeof(int) + 4 * sizeof(WAD_WallPoly);
    ASSERT_TRUE(rFile->ChargeGeometry("test", "bytes", rFile->GetActivationBudget() - tMade - tRoom));
    const size_t tWallsBefore = rFile->GetWalls().size();
    ktest::StderrCapture tErrors;
    rFile->Build3DFloorInfo();
    const std::string tPrinted = tErrors.Stop();
    EXPECT_EQ(rFile->GetWalls().size() - tWallsBefore, 4u);
    for (const WAD_FloorPoly& rFloor : rFile->GetFloors()) {
        if (rFloor.mSectorIndex != tTarget) continue;
        EXPECT_EQ(rFloor.mControlSectors, std::vector<int>{tFirst});
    }
    EXPECT_EQ(rFile->GetGeometryBytesMade(), rFile->GetActivationBudget());
    EXPECT_EQ(std::count(tPrinted.begin(), tPrinted.end(), '\n'), 1) << tPrinted;
    EXPECT_NE(tPrinted.find("WADFile:Build3DFloorInfo - Error, map MAP01 makes more 3D floors than the activation's budget of"),
              std::string::npos)
        << tPrinted;
}

} // namespace
