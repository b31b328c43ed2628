// The grid fallback: cells over the map's extent, whole cells, cells cut along one
// linedef by its slots, quartering, the 0.25 limit and where a piece takes its
// properties; and the table of upward-facing world polygons.
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/GeometryFixtures.h"
#include "firstperson/world/WorldPolygon.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <algorithm>
#include <unistd.h>

namespace {

using geofix::MapText;
using Corners = std::vector<std::pair<float, float>>;

class WADGrid : public geofix::GeometryTest
{
protected:
    // Activates a map of the given lines (each one-sided, facing sector 0), then
    // replaces the sector outlines by one square outline of sector 5 around the
    // whole area, with stand-in flats so that every piece is kept.
    WADFile* Map(const std::vector<std::array<float, 4>>& pLines, const std::vector<std::array<float, 2>>& pExtraVertices = {})
    {
        MapText tMap;
        const int tSector = tMap.Sector(0, 128);
        for (const auto& rLine : pLines) {
            // The reader negates y: hand it the negated value so the stored one is as written.
            const int tV1 = tMap.Vertex(rLine[0], -rLine[1]);
            const int tV2 = tMap.Vertex(rLine[2], -rLine[3]);
            tMap.Line(tV1, tV2, tMap.Side(tSector));
        }
        for (const auto& rVertex : pExtraVertices) tMap.Vertex(rVertex[0], -rVertex[1]);
        WADFile* rFile = Activate(tMap);
        rFile->GetSectorOutlines()->ClearList();
        AddOutline(rFile, {{-5000, -5000}, {5000, -5000}, {5000, 5000}, {-5000, 5000}}, 5);
        return rFile;
    }
    WAD_FloorPoly* AddOutline(WADFile* pFile, const Corners& pCorners, int pSector)
    {
        WAD_FloorPoly* nOutline = new WAD_FloorPoly();
        nOutline->mSectorIndex = pSector;
        nOutline->mFloorHeight = 12;
        nOutline->mCeilingHeight = 140;
        nOutline->mOutlineNumber = pSector;
        nOutline->rFloorTexture = &mFlat;
        nOutline->rCeilingTexture = &mFlat;
        nOutline->AllocVertices(static_cast<int>(pCorners.size()));
        for (size_t i = 0; i < pCorners.size(); i++) {
            nOutline->mVertices[i].mX = pCorners[i].first;
            nOutline->mVertices[i].mY = pCorners[i].second;
        }
        pFile->GetSectorOutlines()->AddElementAsTail("X", nOutline, &WAD_FloorPoly::DeleteThis);
        return nOutline;
    }
    // Covers one cell and returns its pieces' corners; mPieces keeps the records.
    std::vector<Corners> Cell(WADFile* pFile, float pX0, float pY0, float pX1, float pY1)
    {
        mPieces.reset(new BirchLinkedList(true));
        pFile->Subdivide(pX0, pY0, pX1, pY1, mPieces.get(), pFile->GetSectorOutlines());
        std::vector<Corners> tOut;
        for (BirchLinkedListEntry* rEntry = mPieces->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            Corners tCorners;
            for (const UDMFVertex& rCorner : static_cast<WAD_FloorPoly*>(rEntry->rData)->mVertices) tCorners.push_back({rCorner.mX, rCorner.mY});
            tOut.push_back(tCorners);
        }
        return tOut;
    }
    WAD_FloorPoly* Piece(int pSlot) { return static_cast<WAD_FloorPoly*>(mPieces->GetElementBySlot(pSlot)); }

    BirchBitmap mFlat;
    std::unique_ptr<BirchLinkedList> mPieces;
};

const Corners cxWholeCell = {{0, 0}, {256, 0}, {256, 256}, {0, 256}};

TEST_F(WADGrid, TheMapsExtentSetsTheColumnsAndRows)
{
    struct Case
    {
        float mRight;
        float mBottom;
        int mCells;
    };
    // The whole 16-bit coordinate range is the largest grid made: 256 x 256 cells.
    for (const Case& rCase : {Case{512, 256, 2}, Case{513, 256, 3}, Case{512, 257, 4}, Case{65536, 65536, 65536},
                              Case{65536.5f, 65536, 0}, Case{65536, 256.0f * 257.0f, 0}}) {
        WADFile* rFile = Map({}, {{0, 0}, {rCase.mRight, rCase.mBottom}});
        rFile->GetSectorOutlines()->ClearList();
        AddOutline(rFile, {{-1, -1}, {70000, -1}, {70000, 70000}, {-1, 70000}}, 5);
        ktest::StderrCapture tErrors;
        std::unique_ptr<BirchLinkedList> tMesh(rFile->BuildBinaryMesh(rFile->GetSectorOutlines()));
        const std::string tText = tErrors.Stop();
        if (rCase.mCells == 0) {
            EXPECT_EQ(tMesh, nullptr) << rCase.mRight << " x " << rCase.mBottom;
            EXPECT_NE(tText.find("WADFile:BuildBinaryMesh - Error, map MAP01 spans"), std::string::npos) << tText;
            continue;
        }
        EXPECT_EQ(tText, "");
        ASSERT_NE(tMesh, nullptr);
        EXPECT_EQ(tMesh->GetListSize(), rCase.mCells) << rCase.mRight << " x " << rCase.mBottom;
        const WAD_FloorPoly* rFirst = static_cast<const WAD_FloorPoly*>(tMesh->GetHead());
        EXPECT_EQ(rFirst->mSectorIndex, 5);
        EXPECT_EQ(rFirst->mFloorHeight, 12);
        EXPECT_EQ(rFirst->rFloorTexture, &mFlat);
    }
    WADFile* rFile = Map({}, {{0, 0}, {512, 256}});
    EXPECT_EQ(rFile->BuildBinaryMesh(nullptr), nullptr);
    BirchLinkedList tEmpty(false);
    EXPECT_EQ(rFile->BuildBinaryMesh(&tEmpty), nullptr);
}

// Far from the origin adding 256 to a float adds nothing; the grid still ends. It runs
// in a child process with an alarm, so that a grid that never ends fails the test
// instead of hanging the run.
using WADGridDeathTest = WADGrid;

TEST_F(WADGridDeathTest, AMapFarFromTheOriginStillEndsItsGrid)
{
    ktest::ValueGuard<std::string> tStyle(::testing::FLAGS_gtest_death_test_style, "threadsafe");
    const auto tBuild = [this]() {
        alarm(30);
        // 1e10 and 8 cells of 256 further: both exact as floats.
        WADFile* rFile = Map({}, {{1.0e10f, 0}, {1.0e10f + 2048.0f, 256}});
        std::unique_ptr<BirchLinkedList> tMesh(rFile->BuildBinaryMesh(rFile->GetSectorOutlines()));
        _exit(tMesh ? 0 : 3);
    };
    EXPECT_EXIT(tBuild(), ::testing::ExitedWithCode(0), "");
}

// Two stray vertices about a thousand million units out ask for some 6e13 cells; the
// grid is refused at once, naming the map, instead of walking them.
TEST_F(WADGridDeathTest, StrayVerticesFarOutRefuseTheGridAtOnce)
{
    ktest::ValueGuard<std::string> tStyle(::testing::FLAGS_gtest_death_test_style, "threadsafe");
    const auto tBuild = [this]() {
        alarm(30);
        WADFile* rFile = Map({{0, 0, 256, 0}, {256, 0, 256, 256}}, {{-1.0e9f, -1.0e9f}, {1.0e9f, 1.0e9f}});
        std::unique_ptr<BirchLinkedList> tMesh(rFile->BuildBinaryMesh(rFile->GetSectorOutlines()));
        _exit(tMesh ? 3 : 0);
    };
    EXPECT_EXIT(tBuild(), ::testing::ExitedWithCode(0),
                "WADFile:BuildBinaryMesh - Error, map MAP01 spans 2e\\+09 x 2e\\+09 units, more than 65536 grid cells can "
                "cover; its grid fallback is not built.");
}

TEST_F(WADGrid, CellsOutsideEveryOutlineAreDropped)
{
    WADFile* rFile = Map({}, {{0, 0}, {512, 256}});
    rFile->GetSectorOutlines()->ClearList();
    // Only the left cell's corner lies in an outline.
    AddOutline(rFile, {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, 2);
    std::unique_ptr<BirchLinkedList> tMesh(rFile->BuildBinaryMesh(rFile->GetSectorOutlines()));
    ASSERT_NE(tMesh, nullptr);
    ASSERT_EQ(tMesh->GetListSize(), 1);
    EXPECT_EQ(static_cast<WAD_FloorPoly*>(tMesh->GetHead())->mSectorIndex, 2);
}

TEST_F(WADGrid, AnUncrossedCellTakesItsPropertiesAtItsCorner)
{
    WADFile* rFile = Map({});
    // Listed first and holding TL (0, 0) but not the sample point (0.5, 0.5).
    rFile->GetSectorOutlines()->ClearList();
    AddOutline(rFile, {{-1, -1}, {0.25f, -1}, {0.25f, 0.25f}, {-1, 0.25f}}, 1);
    AddOutline(rFile, {{-5000, -5000}, {5000, -5000}, {5000, 5000}, {-5000, 5000}}, 5);
    EXPECT_EQ(Cell(rFile, 0, 0, 256, 256), std::vector<Corners>{cxWholeCell});
    EXPECT_EQ(Piece(0)->mSectorIndex, 1);
}

TEST_F(WADGrid, CellsCutAlongOneLinedef)
{
    struct Case
    {
        const char* mName;
        std::array<float, 4> mLine;
        std::vector<Corners> mPieces;
        std::vector<int> mSectors;
    };
    const Case tCases[] = {
        {"vertical at mid-width",
         {128, -10, 128, 266},
         {{{0, 0}, {128, 0}, {128, 256}, {0, 256}}, {{128, 0}, {256, 0}, {256, 256}, {128, 256}}},
         {1, 2}},
        {"diagonal through two corners",
         {-256, -256, 512, 512},
         {{{0, 0}, {256, 256}, {0, 256}}, {{256, 0}, {256, 256}, {0, 0}}},
         {3, 2}},
        {"touching the top with one end", {128, -50, 128, 0}, {cxWholeCell}, {1}},
        {"along the top side", {-100, 0, 400, 0}, {cxWholeCell}, {1}},
    };
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mName);
        WADFile* rFile = Map({rCase.mLine});
        // Quarter outlines show where each piece was sampled: 1 top-left, 2 top-right,
        // 3 bottom-left, 4 bottom-right.
        rFile->GetSectorOutlines()->ClearList();
        AddOutline(rFile, {{-1, -1}, {128, -1}, {128, 128}, {-1, 128}}, 1);
        AddOutline(rFile, {{128, -1}, {257, -1}, {257, 128}, {128, 128}}, 2);
        AddOutline(rFile, {{-1, 128}, {128, 128}, {128, 257}, {-1, 257}}, 3);
        AddOutline(rFile, {{128, 128}, {257, 128}, {257, 257}, {128, 257}}, 4);
        EXPECT_EQ(Cell(rFile, 0, 0, 256, 256), rCase.mPieces);
        for (size_t i = 0; i < rCase.mSectors.size() && i < rCase.mPieces.size(); i++) {
            EXPECT_EQ(Piece(static_cast<int>(i))->mSectorIndex, rCase.mSectors[i]) << i;
        }
    }
}

TEST_F(WADGrid, CellsAreQuarteredUntilOneLinedefCrossesThem)
{
    // A short linedef wholly inside: the cell is quartered though it is alone.
    WADFile* rFile = Map({{10, 10, 20, 20}});
    const std::vector<Corners> tPieces = Cell(rFile, 0, 0, 256, 256);
    ASSERT_GT(tPieces.size(), 4u);
    for (const Corners& rPiece : tPieces) {
        for (const auto& rCorner : rPiece) EXPECT_LE(rCorner.first - rPiece[0].first, 128.0f);
    }
    // The last three quarters are untouched.
    EXPECT_EQ(tPieces[tPieces.size() - 1], (Corners{{128, 128}, {256, 128}, {256, 256}, {128, 256}}));

    // Two linedefs crossing a cell of 0.25: it is split into cells too small to keep.
    WADFile* rTwo = Map({{0.1f, -10, 0.1f, 10}, {0.2f, -10, 0.2f, 10}});
    EXPECT_TRUE(Cell(rTwo, 0, 0, 0.25f, 0.25f).empty());
    // One crossing linedef still cuts a cell of exactly 0.25.
    WADFile* rOne = Map({{0.125f, -10, 0.125f, 10}});
    EXPECT_EQ(Cell(rOne, 0, 0, 0.25f, 0.25f).size(), 2u);
    EXPECT_TRUE(Cell(rOne, 0, 0, 0.2f, 0.25f).empty());
}

TEST_F(WADGrid, AGridPieceCopiesTheOutlineUnderItsPointWithoutCorners)
{
    WADFile* rFile = Map({});
    std::unique_ptr<WAD_FloorPoly> tPiece(rFile->BuildPolyFrom(3, 4, rFile->GetSectorOutlines()));
    EXPECT_EQ(tPiece->mSectorIndex, 5);
    EXPECT_EQ(tPiece->mCeilingHeight, 140);
    EXPECT_EQ(tPiece->mOutlineNumber, 5);
    EXPECT_EQ(tPiece->GetVertexCount(), 0);
    std::unique_ptr<WAD_FloorPoly> tNowhere(rFile->BuildPolyFrom(9000, 9000, rFile->GetSectorOutlines()));
    EXPECT_EQ(tNowhere->mSectorIndex, -1);
    EXPECT_EQ(tNowhere->rFloorTexture, nullptr);
}

TEST_F(WADGrid, HeightLookupsHoldTheUpwardFacingPolygons)
{
    WADFile* rFile = Map({});
    auto tAdd = [&](const std::vector<std::array<float, 3>>& pPoints) {
        WorldPolygon* nPolygon = new WorldPolygon();
        nPolygon->Allocate(static_cast<int>(pPoints.size()));
        for (size_t i = 0; i < pPoints.size(); i++) nPolygon->SetPoint(static_cast<int>(i), pPoints[i][0], pPoints[i][1], pPoints[i][2]);
        rFile->GetWorldPolygons()->AddElementAsTail("X", nPolygon, &WorldPolygon::DeleteThis);
        return nPolygon;
    };
    // A wall, a floor facing down, then two facing up.
    tAdd({{0, 0, 0}, {64, 0, 0}, {64, 0, 64}, {0, 0, 64}});
    tAdd({{0, 0, 0}, {0, 64, 0}, {64, 64, 0}, {64, 0, 0}});
    rFile->BuildHeightLookups();
    EXPECT_TRUE(rFile->GetHeightLookups().empty());
    WorldPolygon* rUp = tAdd({{0, 0, 8}, {64, 0, 8}, {64, 64, 8}, {0, 64, 8}});
    WorldPolygon* rHigh = tAdd({{0, 0, 128}, {64, 0, 128}, {64, 64, 128}});
    rFile->BuildHeightLookups();
    EXPECT_EQ(rFile->GetHeightLookups(), (std::vector<WorldPolygon*>{rUp, rHigh}));
}

// Close parallel lines would have the cells along them quartered down to a quarter
// unit: the split makes at most its bound of quarters for each line that bounds
// sectors, and says so once.
TEST_F(WADGrid, CloseLinesSplitCellsOnlyUpToTheirBound)
{
    std::vector<std::array<float, 4>> tLines;
    for (int i = 0; i < 4; i++) tLines.push_back({16.0f + i, 16.0f, 240.0f, 240.0f - i});
    WADFile* rFile = Map(tLines);
    ktest::StderrCapture tErrors;
    std::unique_ptr<BirchLinkedList> tMesh(rFile->BuildBinaryMesh(rFile->GetSectorOutlines()));
    const std::string tPrinted = tErrors.Stop();
    ASSERT_NE(tMesh, nullptr);
    EXPECT_GT(tMesh->GetListSize(), 0);
    EXPECT_GT(rFile->GetGridCellsMade(), 0);
    EXPECT_LE(rFile->GetGridCellsMade(), 4 * WADFile::cxGridQuartersPerLine);
    EXPECT_EQ(std::count(tPrinted.begin(), tPrinted.end(), '\n'), 1) << tPrinted;
    EXPECT_NE(tPrinted.find("WADFile:BuildBinaryMesh - Error, map MAP01 needs more than 1024 grid cells where its lines cross"),
              std::string::npos)
        << tPrinted;
}

} // namespace
