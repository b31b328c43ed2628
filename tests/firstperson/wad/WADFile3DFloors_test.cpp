// 3D floors: which control sectors stand in a sector's polygons, and the side walls
// along the polygons' outline edges.
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/GeometryFixtures.h"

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

} // namespace
