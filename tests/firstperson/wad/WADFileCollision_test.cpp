// Geometry queries: the outline or floor polygon under a point (inner sectors, holes,
// enclosing polygons), floor heights for a reference height (3D floors, slopes, the
// height table), and the small list operations.
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/GeometryFixtures.h"
#include "firstperson/world/WorldPolygon.h"

namespace {

using geofix::MapText;
using Corners = std::vector<std::pair<float, float>>;

std::unique_ptr<WAD_FloorPoly> Polygon(const Corners& pCorners, int pSector, int pNumber = 0)
{
    std::unique_ptr<WAD_FloorPoly> nPolygon(new WAD_FloorPoly());
    nPolygon->mSectorIndex = pSector;
    nPolygon->mOutlineNumber = pNumber;
    nPolygon->AllocVertices(static_cast<int>(pCorners.size()));
    for (size_t i = 0; i < pCorners.size(); i++) {
        nPolygon->mVertices[i].mX = pCorners[i].first;
        nPolygon->mVertices[i].mY = pCorners[i].second;
    }
    return nPolygon;
}

Corners Square(float pX, float pY, float pSide)
{
    return {{pX, pY}, {pX + pSide, pY}, {pX + pSide, pY + pSide}, {pX, pY + pSide}};
}

class WADQueries : public geofix::GeometryTest
{
protected:
    // Sector 0 (floor 0): a square of 256; sector 1 (floor 40): a square of 128 inside
    // it, bounded by two-sided lines. The inner lines come first when pInnerFirst.
    WADFile* Nested(bool pInnerFirst, const std::string& pOuterSectorExtra = "")
    {
        MapText tMap;
        const int tOuter = tMap.Sector(0, 200, "FLOOR1", "CEIL1", pOuterSectorExtra);
        const int tInner = tMap.Sector(40, 200);
        auto tOuterRing = [&] {
            tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(256, 0), tMap.Vertex(256, 256), tMap.Vertex(0, 256)}, tOuter);
        };
        auto tInnerRing = [&] {
            const int a = tMap.Vertex(64, 64), b = tMap.Vertex(192, 64), c = tMap.Vertex(192, 192), d = tMap.Vertex(64, 192);
            const int tRing[4] = {a, b, c, d};
            for (int i = 0; i < 4; i++) tMap.Line(tRing[i], tRing[(i + 1) % 4], tMap.Side(tInner), tMap.Side(tOuter));
        };
        if (pInnerFirst) {
            tInnerRing();
            tOuterRing();
        } else {
            tOuterRing();
            tInnerRing();
        }
        mExtra(tMap);
        return Activate(tMap);
    }
    std::function<void(MapText&)> mExtra = [](MapText&) {};
};

TEST_F(WADQueries, AnInnerSectorGivesTheOutlineTracedFirst)
{
    for (bool tInnerFirst : {false, true}) {
        WADFile* rFile = Nested(tInnerFirst);
        // Stored y is the map's negated.
        const WAD_FloorPoly* rOutline = WADFile::FindContainingFloorPoly(128, -128, rFile->GetSectorOutlines(), false);
        ASSERT_NE(rOutline, nullptr);
        EXPECT_EQ(rOutline->mSectorIndex, tInnerFirst ? 1 : 0);
        EXPECT_EQ(rFile->GetHeightAtPoint(128, -128), tInnerFirst ? 40.0f : 0.0f);
        // Between the rings only the outer sector's outline holds the point.
        EXPECT_EQ(rFile->GetHeightAtPoint(20, -20), 0.0f);
        // Outside every outline.
        EXPECT_EQ(rFile->GetHeightAtPoint(900, -900), 0.0f);
        EXPECT_EQ(rFile->GetHeightAtPoint(900, -900, 50.0f), 0.0f);
        EXPECT_EQ(rFile->FindContainingFloorPoly(900, -900), nullptr);
        const WAD_FloorPoly* rFloor = rFile->FindContainingFloorPoly(20, -20);
        ASSERT_NE(rFloor, nullptr);
        EXPECT_EQ(rFloor->mSectorIndex, 0);
    }
}

TEST_F(WADQueries, AThreeDFloorIsStoodOnOnlyFromAbove)
{
    // Control sector 2 (floor 32, ceiling 64) away from the play area, its line
    // tagging sector id 7, the outer sector.
    mExtra = [](MapText& rMap) {
        const int tControl = rMap.Sector(32, 64);
        const int a = rMap.Vertex(1000, 0), b = rMap.Vertex(1064, 0), c = rMap.Vertex(1064, 64), d = rMap.Vertex(1000, 64);
        rMap.Line(a, b, rMap.Side(tControl), -1, "special = 160;\narg0 = 7;\n");
        rMap.Line(b, c, rMap.Side(tControl));
        rMap.Line(c, d, rMap.Side(tControl));
        rMap.Line(d, a, rMap.Side(tControl));
    };
    WADFile* rFile = Nested(false, "id = 7;\n");
    struct Case
    {
        float mReference;
        float mHeight;
    };
    for (const Case& rCase : {Case{100, 64}, Case{64, 0}, Case{10, 0}}) {
        EXPECT_EQ(rFile->GetHeightAtPoint(20, -20, rCase.mReference), rCase.mHeight) << rCase.mReference;
    }
    // The inner sector's own floor has no 3D floor (its id is 0).
    EXPECT_EQ(rFile->GetHeightAtPoint(20, -1020, 100), 0.0f);
}

TEST_F(WADQueries, ATriangleWithVertexHeightsIsASlope)
{
    MapText tMap;
    const int tSector = tMap.Sector(0, 200);
    tMap.Ring({tMap.Vertex(0, 0, "zfloor = 0;\n"), tMap.Vertex(128, 0, "zfloor = 64;\n"), tMap.Vertex(0, 128, "zfloor = 0;\n")}, tSector);
    WADFile* rFile = Activate(tMap);
    ASSERT_EQ(rFile->GetFloors().size(), 1u);
    EXPECT_EQ(rFile->GetHeightAtPoint(32, -32, 500), 16.0f);
    EXPECT_EQ(rFile->GetHeightAtPoint(64, -10, 500), 32.0f);
    // Without a reference height the outline's sector floor answers.
    EXPECT_EQ(rFile->GetHeightAtPoint(32, -32), 0.0f);
}

TEST_F(WADQueries, TheHeightTableChoosesTheSurfaceUnderTheReference)
{
    WADFile* rFile = Nested(false);
    auto tAdd = [&](float pZ) {
        WorldPolygon* nPolygon = new WorldPolygon();
        nPolygon->Allocate(4);
        const float tCorners[4][2] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
        for (int i = 0; i < 4; i++) nPolygon->SetPoint(i, tCorners[i][0], tCorners[i][1], pZ);
        rFile->GetWorldPolygons()->AddElementAsTail("X", nPolygon, &WorldPolygon::DeleteThis);
    };
    tAdd(0);
    tAdd(128);
    rFile->BuildHeightLookups();
    ASSERT_EQ(rFile->GetHeightLookups().size(), 2u);
    struct Case
    {
        float mReference;
        float mHeight;
    };
    for (const Case& rCase : {Case{200, 128}, Case{128, 128}, Case{50, 0}, Case{-10, 0}}) {
        EXPECT_EQ(rFile->GetHeightAtPoint(10, 10, rCase.mReference), rCase.mHeight) << rCase.mReference;
    }
    EXPECT_EQ(rFile->GetHeightAtPoint(10, 10), 0.0f);
    // The table takes over from the outlines: outside its polygons the height is 0.
    EXPECT_EQ(rFile->GetHeightAtPoint(128, -128, 500), 0.0f);
    EXPECT_EQ(rFile->GetHeightAtPoint(128, -128), 0.0f);

    rFile->GetWorldPolygons()->ClearList();
    rFile->GetWorldPolygons()->AddElementAsTail("X", new WorldPolygon(), &WorldPolygon::DeleteThis);
    tAdd(128);
    tAdd(-20);
    rFile->BuildHeightLookups();
    // Every surface above the reference: the lowest of them.
    EXPECT_EQ(rFile->GetHeightAtPoint(10, 10, -50), -20.0f);
}

TEST_F(WADQueries, HolesAndEnclosingPolygonsDecideAmongMatches)
{
    std::unique_ptr<WAD_FloorPoly> tOuter = Polygon(Square(0, 0, 100), 1, 0);
    std::unique_ptr<WAD_FloorPoly> tHole = Polygon(Square(40, 40, 20), 2, 1);
    std::unique_ptr<WAD_FloorPoly> tOther = Polygon(Square(0, 0, 100), 3, 2);
    BirchLinkedList tInternals(false);
    tInternals.AddElementAsTail("X", tHole.get());
    tOuter->rInternalPolygons = &tInternals;
    BirchLinkedList tList(false);
    tList.AddElementAsTail("X", tOuter.get());
    tList.AddElementAsTail("X", tOther.get());

    // In the hole: the outer polygon fails and the other one is the only match.
    EXPECT_EQ(WADFile::FindContainingFloorPoly(50, 50, &tList, false), tOther.get());
    // Outside the hole both match; the first without an enclosing polygon wins.
    EXPECT_EQ(WADFile::FindContainingFloorPoly(10, 10, &tList, false), tOuter.get());
    // Enclosed by its own sector: passed over.
    std::unique_ptr<WAD_FloorPoly> tSameSector = Polygon(Square(-10, -10, 200), 1, 3);
    tOuter->rEnclosingPolygon = tSameSector.get();
    EXPECT_EQ(WADFile::FindContainingFloorPoly(10, 10, &tList, false), tOther.get());
    tOther->rEnclosingPolygon = tSameSector.get();
    tOther->mSectorIndex = 1;
    EXPECT_EQ(WADFile::FindContainingFloorPoly(10, 10, &tList, false), nullptr);
    // A sub-search returns the first holder at once.
    EXPECT_EQ(WADFile::FindContainingFloorPoly(10, 10, &tList, true), tOuter.get());
    EXPECT_EQ(WADFile::FindContainingFloorPoly(10, 10, nullptr, false), nullptr);
}

TEST_F(WADQueries, ListOperations)
{
    WADFile* rFile = Nested(false);
    float tX = -1.0f;
    float tY = -1.0f;
    rFile->GetPositionOfVertex(1, &tX, &tY);
    EXPECT_EQ(tX, 256.0f);
    EXPECT_EQ(tY, 0.0f);
    for (int tBad : {-1, 8, 1000}) {
        tX = tY = -1.0f;
        rFile->GetPositionOfVertex(tBad, &tX, &tY);
        EXPECT_EQ(tX, -1.0f);
        EXPECT_EQ(tY, -1.0f);
    }

    BirchBitmap tFlat;
    std::unique_ptr<WAD_FloorPoly> tA = Polygon(Square(0, 0, 10), 1, 4);
    std::unique_ptr<WAD_FloorPoly> tB = Polygon({{10, 10}, {0, 10}, {0, 0}, {10, 0}}, 1, 5);
    std::unique_ptr<WAD_FloorPoly> tC = Polygon(Square(0, 0, 12), 2, 4);
    for (WAD_FloorPoly* rPolygon : {tA.get(), tB.get(), tC.get()}) rPolygon->rFloorTexture = rPolygon->rCeilingTexture = &tFlat;
    EXPECT_TRUE(WADFile::CompareVertices(tA.get(), tB.get()));
    EXPECT_FALSE(WADFile::CompareVertices(tA.get(), tC.get()));
    EXPECT_FALSE(WADFile::CompareVertices(tA.get(), nullptr));

    BirchLinkedList tList(false);
    for (WAD_FloorPoly* rPolygon : {tA.get(), tB.get(), tC.get()}) tList.AddElementAsTail("X", rPolygon);
    WADFile::MarkPoly(4, &tList);
    EXPECT_EQ(tA->rFloorTexture, nullptr);
    EXPECT_EQ(tC->rCeilingTexture, nullptr);
    EXPECT_EQ(tB->rFloorTexture, &tFlat);

    // B holds an internal polygon of its own sector sharing B's number: the polygons of
    // that number lose their flats, the inner one leaves B and B leaves the list.
    tA->rFloorTexture = tA->rCeilingTexture = &tFlat;
    tC->rFloorTexture = tC->rCeilingTexture = &tFlat;
    std::unique_ptr<WAD_FloorPoly> tInside = Polygon(Square(2, 2, 2), 1, 5);
    tInside->rFloorTexture = &tFlat;
    BirchLinkedList tInternals(false);
    tInternals.AddElementAsTail("X", tInside.get());
    tB->rInternalPolygons = &tInternals;
    EXPECT_TRUE(WADFile::MarkDuplicateInternals(&tList));
    EXPECT_EQ(tInternals.GetListSize(), 0);
    EXPECT_EQ(tList.GetListSize(), 2);
    EXPECT_FALSE(tList.IsElementOnList(tB.get()));
    EXPECT_FALSE(WADFile::MarkDuplicateInternals(&tList));
    EXPECT_FALSE(WADFile::MarkDuplicateInternals(nullptr));
}

} // namespace
