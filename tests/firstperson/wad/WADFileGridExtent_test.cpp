// The grid fallback lays its cells only over the outlines left to it and tests each cell
// against the linedefs that reach it; the pieces it keeps are exactly those of a grid over
// the map's whole extent whose every cell tests every linedef, on the sample world and on
// a generated map.
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/GeometryFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using geofix::MapText;

struct Piece
{
    int mSector;
    std::vector<std::pair<float, float>> mCorners;
    bool operator==(const Piece& pOther) const { return mSector == pOther.mSector && mCorners == pOther.mCorners; }
};

std::vector<Piece> PiecesOf(BirchLinkedList* pList)
{
    std::vector<Piece> tOut;
    if (!pList) return tOut;
    for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WAD_FloorPoly* rPiece = static_cast<const WAD_FloorPoly*>(rEntry->rData);
        Piece tPiece{rPiece->mSectorIndex, {}};
        for (const UDMFVertex& rCorner : rPiece->mVertices) tPiece.mCorners.push_back({rCorner.mX, rCorner.mY});
        tOut.push_back(tPiece);
    }
    return tOut;
}

// FNV-1a over every piece's sector and the bits of its corners, in order.
uint64_t Digest(const std::vector<Piece>& pPieces)
{
    uint64_t tHash = 1469598103934665603ull;
    auto tMix = [&](uint32_t pWord) {
        for (int i = 0; i < 4; i++) {
            tHash ^= (pWord >> (8 * i)) & 0xFF;
            tHash *= 1099511628211ull;
        }
    };
    for (const Piece& rPiece : pPieces) {
        tMix(static_cast<uint32_t>(rPiece.mSector));
        tMix(static_cast<uint32_t>(rPiece.mCorners.size()));
        for (const auto& rCorner : rPiece.mCorners) {
            uint32_t tBits = 0;
            memcpy(&tBits, &rCorner.first, 4);
            tMix(tBits);
            memcpy(&tBits, &rCorner.second, 4);
            tMix(tBits);
        }
    }
    return tHash;
}

class WADGridExtent : public geofix::GeometryTest
{
public:
    using GeometryTest::Activate;

protected:
    // The grid as it was first written: 256-unit cells over the extent of every map
    // vertex, each covered by Subdivide against every linedef, then the pieces without
    // flats dropped.
    std::vector<Piece> WholeMapGrid(WADFile* pFile)
    {
        const std::vector<UDMFVertex>& rVertices = pFile->GetVertices();
        float tMinX = rVertices[0].mX, tMinY = rVertices[0].mY, tMaxX = rVertices[0].mX, tMaxY = rVertices[0].mY;
        for (const UDMFVertex& rVertex : rVertices) {
            tMinX = std::min(tMinX, rVertex.mX);
            tMinY = std::min(tMinY, rVertex.mY);
            tMaxX = std::max(tMaxX, rVertex.mX);
            tMaxY = std::max(tMaxY, rVertex.mY);
        }
        BirchLinkedList tPieces(true);
        const double tColumns = std::ceil((static_cast<double>(tMaxX) - tMinX) / 256.0);
        const double tRows = std::ceil((static_cast<double>(tMaxY) - tMinY) / 256.0);
        for (int64_t i = 0; i < tColumns; i++) {
            const float tX = static_cast<float>(tMinX + 256.0 * static_cast<double>(i));
            for (int64_t j = 0; j < tRows; j++) {
                const float tY = static_cast<float>(tMinY + 256.0 * static_cast<double>(j));
                pFile->Subdivide(tX, tY, tX + 256.0f, tY + 256.0f, &tPieces, pFile->GetSectorOutlines());
            }
        }
        std::vector<Piece> tKept;
        for (BirchLinkedListEntry* rEntry = tPieces.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const WAD_FloorPoly* rPiece = static_cast<const WAD_FloorPoly*>(rEntry->rData);
            if (!rPiece->rFloorTexture || !rPiece->rCeilingTexture) continue;
            Piece tPiece{rPiece->mSectorIndex, {}};
            for (const UDMFVertex& rCorner : rPiece->mVertices) tPiece.mCorners.push_back({rCorner.mX, rCorner.mY});
            tKept.push_back(tPiece);
        }
        return tKept;
    }

    // The grid as the floor pass builds it, over the outlines in pLeft.
    std::vector<Piece> Grid(WADFile* pFile, BirchLinkedList* pLeft)
    {
        std::unique_ptr<BirchLinkedList> tMesh(pFile->BuildBinaryMesh(pLeft));
        return PiecesOf(tMesh.get());
    }

    // Gives the outlines of the sectors named their flats back (the stand-in flat), as
    // the cutting step leaves them on the outlines it could not cut, and lists those.
    void LeaveToGrid(WADFile* pFile, const std::vector<int>& pSectors, BirchLinkedList& rLeft)
    {
        for (BirchLinkedListEntry* rEntry = pFile->GetSectorOutlines()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            WAD_FloorPoly* rOutline = static_cast<WAD_FloorPoly*>(rEntry->rData);
            const bool tLeft = std::find(pSectors.begin(), pSectors.end(), rOutline->mSectorIndex) != pSectors.end();
            rOutline->rFloorTexture = tLeft ? &mFlat : nullptr;
            rOutline->rCeilingTexture = tLeft ? &mFlat : nullptr;
            if (tLeft) rLeft.AddElementAsTail("X", rOutline);
        }
    }

    BirchBitmap mFlat;
};

TEST_F(WADGridExtent, TheSampleWorldsCellsStayTheSame)
{
    mFile.reset(new WADFile());
    WADFile* rFile = mFile.get();
    rFile->Clear(false);
    rFile->ParseFile((std::string(KESTREL_FIXTURE_DIR) + "/../bin/Data/FirstPerson/SampleWorld.wad").c_str());
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    tErrors.Stop();
    ASSERT_TRUE(rFile->IsLevelActive());
    ASSERT_EQ(rFile->GetSectorOutlines()->GetListSize(), 10);
    struct Case
    {
        std::vector<int> mSectors;
        uint64_t mDigest;
    };
    int64_t tAllTests = 0;
    for (const Case& rCase : {Case{{0, 1, 2, 3, 4, 5, 6, 7, 8}, 12184239541397972789ull}, Case{{2}, 12276456828844755011ull},
                              Case{{4, 7}, 17690058881492807075ull}}) {
        BirchLinkedList tLeft(false);
        LeaveToGrid(rFile, rCase.mSectors, tLeft);
        const std::vector<Piece> tPieces = Grid(rFile, &tLeft);
        const int64_t tTests = rFile->GetGridEdgeTests();
        EXPECT_FALSE(tPieces.empty());
        EXPECT_EQ(Digest(tPieces), rCase.mDigest) << tPieces.size() << " pieces";
        EXPECT_EQ(tPieces, WholeMapGrid(rFile));
        // Fewer outlines left, fewer cells laid and fewer linedefs tested.
        if (tAllTests == 0) tAllTests = tTests;
        else EXPECT_LT(tTests, tAllTests) << rCase.mSectors.size();
    }
}

// Lines of 8 to 400 units over 3,000 x 2,000 and two stray vertices far beyond, with
// sector outlines over parts of it; with pFarLines, as many more lines again out where no
// outline reaches.
WADFile* GeneratedMap(WADGridExtent& rTest, int pFarLines)
{
    srand(1214);
    MapText tMap;
    const int tSector = tMap.Sector(0, 128);
    auto tLine = [&](float pX, float pY, float pLength, float pAngle) {
        tMap.Line(tMap.Vertex(pX, -pY), tMap.Vertex(std::round(pX + pLength * std::cos(pAngle)), -std::round(pY + pLength * std::sin(pAngle))),
                  tMap.Side(tSector));
    };
    for (int i = 0; i < 300; i++) {
        const float tX = static_cast<float>(rand() % 3000);
        const float tY = static_cast<float>(rand() % 2000);
        const float tLength = static_cast<float>(8 + rand() % 392);
        tLine(tX, tY, tLength, static_cast<float>(rand() % 360) * 3.14159265f / 180.0f);
    }
    tMap.Vertex(-2000, 2000);
    tMap.Vertex(5000, -4000);
    for (int i = 0; i < pFarLines; i++) {
        tLine(static_cast<float>(4400 + rand() % 400), static_cast<float>(2900 + rand() % 900), 64.0f, static_cast<float>(rand() % 6));
    }
    WADFile* rFile = rTest.Activate(tMap);
    rFile->GetSectorOutlines()->ClearList();
    auto tOutline = [&](std::vector<std::pair<float, float>> pCorners, int pSector) {
        WAD_FloorPoly* nOutline = new WAD_FloorPoly();
        nOutline->mSectorIndex = pSector;
        nOutline->AllocVertices(static_cast<int>(pCorners.size()));
        for (size_t i = 0; i < pCorners.size(); i++) {
            nOutline->mVertices[i].mX = pCorners[i].first;
            nOutline->mVertices[i].mY = pCorners[i].second;
        }
        rFile->GetSectorOutlines()->AddElementAsTail("X", nOutline, &WAD_FloorPoly::DeleteThis);
    };
    tOutline({{0, 0}, {1500, 0}, {1500, 2000}, {0, 2000}}, 1);
    tOutline({{1500, 0}, {3000, 0}, {3000, 2000}, {1500, 2000}}, 2);
    tOutline({{3100, 500}, {3700, 500}, {3400, 1100}}, 3);
    return rFile;
}

TEST_F(WADGridExtent, AGeneratedMapsCellsStayTheSame)
{
    struct Case
    {
        std::vector<int> mSectors;
        uint64_t mDigest;
    };
    const Case tCases[] = {{{1, 2, 3}, 18427354969518248773ull}, {{1}, 6013097085799271180ull},
                           {{3}, 17581384085636718584ull}, {{2, 3}, 9355804514376353374ull}};
    std::vector<int64_t> tTests;
    for (const int tFarLines : {0, 300}) {
        SCOPED_TRACE(tFarLines);
        WADFile* rFile = GeneratedMap(*this, tFarLines);
        for (size_t c = 0; c < std::size(tCases); c++) {
            const Case& rCase = tCases[c];
            BirchLinkedList tLeft(false);
            LeaveToGrid(rFile, rCase.mSectors, tLeft);
            const std::vector<Piece> tPieces = Grid(rFile, &tLeft);
            // Lines that reach no cell of the grid are never tested.
            if (tFarLines == 0) tTests.push_back(rFile->GetGridEdgeTests());
            else EXPECT_EQ(rFile->GetGridEdgeTests(), tTests[c]) << c;
            EXPECT_FALSE(tPieces.empty());
            EXPECT_EQ(Digest(tPieces), rCase.mDigest) << tPieces.size() << " pieces";
            EXPECT_EQ(tPieces, WholeMapGrid(rFile));
        }
    }
    // A grid over one small outline tests a fraction of what one over all of them does.
    EXPECT_LT(tTests[2] * 5, tTests[0]);
}

} // namespace
