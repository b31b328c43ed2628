// The ray collision engine on tiny grids: the segments of each shape, merging (against
// a plain reference of the repeated passes), buckets, nearest hits, door segments
// hidden and restored, and the "RCEDATA000" lump written, read back and refused.
#include "adventure/field/RayCollisionEngine.h"

#include "CollisionFixtures.h"
#include "adventure/field/RCELine.h"
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/WADFile.h"
#include "core/lumps/LumpFixtures.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using colfix::PackScope;
using colfix::Rows;
using colfix::Segment;
using colfix::Segments;

std::vector<Segment> Build(RayCollisionEngine& rEngine, const Rows& pRows)
{
    PackScope tPack(pRows);
    rEngine.BuildWith(tPack.Get());
    return Segments(rEngine.GetLineList());
}

TEST(RayCollisionEngine, ShapesGiveTheirSegmentsBeforeMerging)
{
    // One tile alone: every side is created (the border never blocks), nothing merges
    // across sides because each side has its own angle.
    struct Case
    {
        int mValue;
        std::vector<Segment> mSegments;
    };
    const Case tCases[] = {
        {1, {{0, 0, 0, 16}, {0, 0, 16, 0}, {16, 0, 16, 16}, {0, 16, 16, 16}}},
        {5, {{0, 0, 0, 8}, {0, 0, 16, 0}, {16, 0, 16, 8}, {0, 8, 16, 8}}},
        {7, {{16, 0, 0, 16}}},
        {17, {{0, 0, 16, 16}}},
        {9, {{16, 0, 0, 16}, {16, 0, 16, 16}, {0, 16, 16, 16}}},
        {27, {{0, 0, 0, 16}, {0, 0, 3, 0}, {3, 0, 3, 16}, {0, 16, 3, 16}}},
        {2, {}},
        {29, {}},
        {200, {}},
    };
    for (const Case& rCase : tCases) {
        RayCollisionEngine tEngine;
        EXPECT_EQ(Build(tEngine, {{rCase.mValue}}), rCase.mSegments) << "value " << rCase.mValue;
        EXPECT_TRUE(tEngine.IsReady());
    }
}

TEST(RayCollisionEngine, NeighboursCloseSidesAndMergingJoinsRuns)
{
    RayCollisionEngine tEngine;
    // A tile at the left border keeps its left segment along x = 0.
    EXPECT_EQ(Build(tEngine, {{1, 0}}), (std::vector<Segment>{{0, 0, 0, 16}, {0, 0, 16, 0}, {16, 0, 16, 16}, {0, 16, 16, 16}}));

    // Two top halves: the shared inner edge is made twice and both copies go.
    EXPECT_EQ(Build(tEngine, {{5, 5}}), (std::vector<Segment>{{0, 0, 0, 8}, {0, 0, 32, 0}, {0, 8, 32, 8}, {32, 0, 32, 8}}));

    // A 3 x 3 block: one segment per outer side, 48 pixels each.
    EXPECT_EQ(Build(tEngine, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}),
              (std::vector<Segment>{{0, 0, 0, 48}, {0, 0, 48, 0}, {0, 48, 48, 48}, {48, 0, 48, 48}}));

    // A left half and a solid tile close the sides they show each other; a right half
    // leaves the solid tile's right side open, since its own left half is open.
    EXPECT_EQ(Build(tEngine, {{1, 14}}), (std::vector<Segment>{{0, 0, 0, 16}, {0, 0, 24, 0}, {0, 16, 24, 16}, {24, 0, 24, 16}}));
    EXPECT_EQ(Build(tEngine, {{1, 16}}), (std::vector<Segment>{{0, 0, 0, 16}, {0, 0, 16, 0}, {16, 0, 16, 16}, {0, 16, 16, 16},
                                                               {24, 0, 32, 0}, {32, 0, 32, 16}, {24, 16, 32, 16}}));
    EXPECT_EQ(tEngine.GetGridWidth(), 1);
    EXPECT_EQ(tEngine.GetGridHeight(), 1);
    EXPECT_FLOAT_EQ(tEngine.GetCellWidth(), 64.0f);
}

// The merge as the plain algorithm does it: passes over the list in order, each
// ending at its first change.
void ReferenceMerge(std::vector<Segment>& rLines, std::vector<float> pAngles)
{
    for (;;) {
        bool tChanged = false;
        for (size_t r = 0; r < rLines.size() && !tChanged; r++) {
            for (size_t q = r + 1; q < rLines.size() && !tChanged; q++) {
                if (pAngles[r] != pAngles[q]) continue;
                auto& [rX1, rY1, rX2, rY2] = rLines[r];
                const auto [qX1, qY1, qX2, qY2] = rLines[q];
                bool tRemoveR = false;
                if (rX1 == qX1 && rY1 == qY1) {
                    if (rX2 == qX2 && rY2 == qY2) tRemoveR = true;
                    else rX1 = qX2, rY1 = qY2;
                } else if (rX2 == qX2 && rY2 == qY2) {
                    rX2 = qX1, rY2 = qY1;
                } else if (rX1 == qX2 && rY1 == qY2) {
                    if (rX2 == qX1 && rY2 == qY1) tRemoveR = true;
                    else rX1 = qX1, rY1 = qY1;
                } else if (rX2 == qX1 && rY2 == qY1) {
                    rX2 = qX2, rY2 = qY2;
                } else {
                    continue;
                }
                tChanged = true;
                rLines.erase(rLines.begin() + q);
                pAngles.erase(pAngles.begin() + q);
                if (tRemoveR) {
                    rLines.erase(rLines.begin() + r);
                    pAngles.erase(pAngles.begin() + r);
                }
            }
        }
        if (!tChanged) return;
    }
}

TEST(RayCollisionEngine, MergeMatchesThePlainPassesOnRandomGrids)
{
    // Every value the shapes know, open tiles and an unknown one, on small grids.
    const int tValues[] = {0, 0, 0, 1, 1, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 20, 24, 25, 26, 27, 28, 29, 99};
    srand(22);
    for (int tRound = 0; tRound < 310; tRound++) {
        // Mostly tiny grids, where every case is reached quickly, then a few rooms' worth.
        const int tSide = tRound < 300 ? 7 : 18;
        const int tWidth = 1 + rand() % tSide;
        const int tHeight = 1 + rand() % tSide;
        Rows tRows(tHeight, std::vector<int>(tWidth));
        for (auto& rRow : tRows)
            for (int& rValue : rRow) rValue = tValues[rand() % (sizeof(tValues) / sizeof(tValues[0]))];

        PackScope tPack(tRows);
        RayCollisionEngine tEngine;
        std::vector<RCELine*> tLines = tEngine.DeriveLines(tPack.Get());
        std::vector<Segment> tReference;
        std::vector<float> tAngles;
        for (const RCELine* rLine : tLines) {
            tReference.emplace_back(rLine->mX1, rLine->mY1, rLine->mX2, rLine->mY2);
            tAngles.push_back(rLine->mAngle);
        }
        ReferenceMerge(tReference, tAngles);
        RayCollisionEngine::MergeLines(tLines);
        std::vector<Segment> tMerged;
        for (RCELine* rLine : tLines) {
            tMerged.emplace_back(rLine->mX1, rLine->mY1, rLine->mX2, rLine->mY2);
            free(rLine);
        }
        ASSERT_EQ(tMerged, tReference) << "round " << tRound;
    }
}

// A segment belongs in a cell's bucket when an end lies in the box or it meets an edge.
bool ReferenceTouches(const RCELine* pLine, float pLeft, float pTop, float pRight, float pBottom)
{
    auto tWithin = [&](float pX, float pY) { return pX >= pLeft && pX <= pRight && pY >= pTop && pY <= pBottom; };
    if (tWithin(pLine->mX1, pLine->mY1) || tWithin(pLine->mX2, pLine->mY2)) return true;
    const float tEdges[4][4] = {{pLeft, pTop, pRight, pTop}, {pRight, pTop, pRight, pBottom}, {pLeft, pBottom, pRight, pBottom}, {pLeft, pTop, pLeft, pBottom}};
    for (const auto& rEdge : tEdges) {
        if (WADFile::GetLineIntersection(rEdge[0], rEdge[1], rEdge[2], rEdge[3], pLine->mX1, pLine->mY1, pLine->mX2, pLine->mY2, nullptr, nullptr))
            return true;
    }
    return false;
}

std::vector<const void*> BucketContents(const BirchLinkedList* pBucket)
{
    std::vector<const void*> tOut;
    for (BirchLinkedListEntry* rEntry = pBucket->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) tOut.push_back(rEntry->rData);
    return tOut;
}

TEST(RayCollisionEngine, BucketsHoldEverySegmentTouchingTheirCell)
{
    srand(7);
    for (int tRound = 0; tRound < 20; tRound++) {
        const int tWidth = 1 + rand() % 14;
        const int tHeight = 1 + rand() % 14;
        Rows tRows(tHeight, std::vector<int>(tWidth));
        for (auto& rRow : tRows)
            for (int& rValue : rRow) rValue = (rand() % 3 == 0) ? (rand() % 30) : 0;
        RayCollisionEngine tEngine;
        Build(tEngine, tRows);
        ASSERT_EQ(tEngine.GetGridWidth(), static_cast<int>(tWidth * 16 / 64.0f + 1));
        ASSERT_EQ(tEngine.GetGridHeight(), static_cast<int>(tHeight * 16 / 64.0f + 1));
        for (int i = 0; i < tEngine.GetGridWidth(); i++) {
            for (int j = 0; j < tEngine.GetGridHeight(); j++) {
                std::vector<const void*> tExpected;
                for (BirchLinkedListEntry* rEntry = tEngine.GetLineList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                    if (ReferenceTouches(static_cast<RCELine*>(rEntry->rData), 64.0f * i, 64.0f * j, 64.0f * (i + 1), 64.0f * (j + 1)))
                        tExpected.push_back(rEntry->rData);
                }
                ASSERT_EQ(BucketContents(tEngine.GetBucket(i, j)), tExpected) << "round " << tRound << " cell " << i << "," << j;
            }
        }
    }
    RayCollisionEngine tEngine;
    EXPECT_EQ(tEngine.GetBucket(0, 0), nullptr);
}

TEST(RayCollisionEngine, SegmentsOnAnEdgeLineOutsideTheCellStayOutOfItsBucket)
{
    // One solid tile at (16..32, 0..16): its top side lies on the line of the top edge
    // of cell (1, 0) (64..128), 32 pixels behind that edge's start, and touches no
    // other cell than (0, 0).
    Rows tRows(1, std::vector<int>(8, 0));
    tRows[0][1] = 1;
    RayCollisionEngine tEngine;
    Build(tEngine, tRows);
    ASSERT_EQ(tEngine.GetGridWidth(), 3);
    EXPECT_EQ(BucketContents(tEngine.GetBucket(0, 0)).size(), 4u);
    EXPECT_TRUE(BucketContents(tEngine.GetBucket(1, 0)).empty());
    EXPECT_TRUE(BucketContents(tEngine.GetBucket(2, 0)).empty());
}

// A room 10 x 10 tiles with a wall around it and a pillar at tiles (6..7, 4..5).
Rows Room()
{
    Rows tRows(10, std::vector<int>(10, 0));
    for (int i = 0; i < 10; i++) tRows[0][i] = tRows[9][i] = tRows[i][0] = tRows[i][9] = 1;
    tRows[4][6] = tRows[4][7] = tRows[5][6] = tRows[5][7] = 1;
    return tRows;
}

TEST(RayCollisionEngine, NearestHitsAlongRays)
{
    RayCollisionEngine tEngine;
    Build(tEngine, Room());
    struct Case
    {
        float mX1, mY1, mX2, mY2;
        float mOutX, mOutY;
    };
    const Case tCases[] = {
        {40, 40, 60, 40, 60, 40},       // in one cell, nothing in the way: exactly the end
        {40, 40, 50, 50, 50, 50},
        {40, 72, 150, 72, 96, 72},      // the pillar's left side, not the far wall behind it
        {40, 72, 400, 72, 96, 72},      // the end far off the map clamps to the edge cells
        {130, 40, 130, -500, 130, 16},  // up through the top wall's inner side
        {110, 140, 110, 40, 110, 96},   // from below the pillar, towards the wall above it
        {-50, 72, 40, 72, 0, 72},       // from outside: the wall's outer side comes first
        {20, 20, 20, 20, 20, 20},       // a point
    };
    for (const Case& rCase : tCases) {
        float tX = 0.0f;
        float tY = 0.0f;
        tEngine.GetShortestIntercept(rCase.mX1, rCase.mY1, rCase.mX2, rCase.mY2, tX, tY);
        // Crossings are computed in single precision.
        EXPECT_NEAR(tX, rCase.mOutX, 1e-3) << rCase.mX1 << "," << rCase.mY1 << " to " << rCase.mX2 << "," << rCase.mY2;
        EXPECT_NEAR(tY, rCase.mOutY, 1e-3) << rCase.mX1 << "," << rCase.mY1 << " to " << rCase.mX2 << "," << rCase.mY2;
    }

    // Not a number anywhere, or an engine not built: the end point, untouched.
    float tX = 0.0f;
    float tY = 0.0f;
    tEngine.GetShortestIntercept(NAN, 40, 400, 40, tX, tY);
    EXPECT_FLOAT_EQ(tX, 400.0f);
    tEngine.GetShortestIntercept(40, 40, 3e38f, -3e38f, tX, tY);
    EXPECT_TRUE(std::isfinite(tX) && std::isfinite(tY));
    RayCollisionEngine tEmpty;
    tEmpty.GetShortestIntercept(1, 2, 3, 4, tX, tY);
    EXPECT_EQ(std::make_pair(tX, tY), std::make_pair(3.0f, 4.0f));
}

TEST(RayCollisionEngine, LeftwardRaysWalkEveryBucketColumnTheyCross)
{
    // Twelve tiles by six, so four bucket columns of 64 pixels. Three lone solid
    // tiles, each wholly inside one column: (5, 1) in column 1, (1, 3) in column 0,
    // (10, 5) in column 2. A ray running left finds each in the column it starts in,
    // passes through or ends in.
    Rows tRows(6, std::vector<int>(12, 0));
    tRows[1][5] = 1;
    tRows[3][1] = 1;
    tRows[5][10] = 1;
    RayCollisionEngine tEngine;
    Build(tEngine, tRows);
    ASSERT_EQ(tEngine.GetGridWidth(), 4);
    struct Case
    {
        const char* mWhat;
        float mX1, mY1, mX2, mY2;
        float mOutX, mOutY;
    };
    const Case tCases[] = {
        {"hit in the column the ray starts in", 120, 24, 10, 24, 96, 24},
        {"hit in a column the ray passes through", 170, 24, 10, 24, 96, 24},
        {"hit in the column the ray ends in", 120, 56, 4, 56, 32, 56},
        {"hit in the start column, two columns from the end", 185, 88, 10, 88, 176, 88},
        {"up and left across columns and rows", 150, 78, 42, -30, 96, 24},
    };
    for (const Case& rCase : tCases) {
        float tX = 0.0f;
        float tY = 0.0f;
        tEngine.GetShortestIntercept(rCase.mX1, rCase.mY1, rCase.mX2, rCase.mY2, tX, tY);
        EXPECT_NEAR(tX, rCase.mOutX, 1e-3) << rCase.mWhat;
        EXPECT_NEAR(tY, rCase.mOutY, 1e-3) << rCase.mWhat;
    }
}

TEST(RayCollisionEngine, DoorSegmentsHideAndComeBack)
{
    RayCollisionEngine tEngine;
    Build(tEngine, Room());
    const int tBuilt = tEngine.GetLineList()->GetListSize();
    // A door in the left wall at tile (0, 4): its four edges, the left one at x = 0.
    tEngine.RegisterVariableLine("0|0", 0, 64, 16, 64);
    tEngine.RegisterVariableLine("0|1", 0, 80, 16, 80);
    tEngine.RegisterVariableLine("0|2", 0, 64, 0, 80);
    tEngine.RegisterVariableLine("0|3", 16, 64, 16, 80);
    tEngine.RegisterVariableLine(nullptr, 1, 1, 2, 2);
    EXPECT_EQ(tEngine.GetLineList()->GetListSize(), tBuilt + 4);
    EXPECT_STREQ(tEngine.GetLineList()->GetNameOfElementBySlot(0), "0|3");

    // Carve the doorway out of the outline the way the map would have it.
    Rows tOpen = Room();
    tOpen[4][0] = 0;
    RayCollisionEngine tDoorway;
    Build(tDoorway, tOpen);
    tDoorway.RegisterVariableLine("0|0", 0, 64, 16, 64);
    tDoorway.RegisterVariableLine("0|1", 0, 80, 16, 80);
    tDoorway.RegisterVariableLine("0|2", 0, 64, 0, 80);
    tDoorway.RegisterVariableLine("0|3", 16, 64, 16, 80);

    float tX = 0.0f;
    float tY = 0.0f;
    tDoorway.GetShortestIntercept(40, 72, -60, 72, tX, tY);
    EXPECT_FLOAT_EQ(tX, 16.0f) << "closed door";
    for (int k = 0; k < 4; k++) tDoorway.UnsetVariableLine(("0|" + std::to_string(k)).c_str());
    const RCELine* rLeft = static_cast<const RCELine*>(tDoorway.GetLineList()->GetElementByName("0|2"));
    EXPECT_FLOAT_EQ(rLeft->mX1, -1000.0f);
    EXPECT_FLOAT_EQ(rLeft->mY2, -1080.0f);
    tDoorway.GetShortestIntercept(40, 72, -60, 72, tX, tY);
    EXPECT_FLOAT_EQ(tX, -60.0f) << "open door";
    tDoorway.UnsetVariableLine("0|2"); // hiding twice changes nothing
    EXPECT_FLOAT_EQ(rLeft->mX1, -1000.0f);
    for (int k = 0; k < 4; k++) tDoorway.ResetVariableLine(("0|" + std::to_string(k)).c_str());
    EXPECT_FLOAT_EQ(rLeft->mX1, 0.0f);
    tDoorway.ResetVariableLine("0|2");
    EXPECT_FLOAT_EQ(rLeft->mX1, 0.0f);
    tDoorway.GetShortestIntercept(40, 72, -60, 72, tX, tY);
    EXPECT_FLOAT_EQ(tX, 16.0f) << "closed again";
    tDoorway.UnsetVariableLine("No such line");
    tDoorway.ResetVariableLine(nullptr);
}

std::string LumpOf(RayCollisionEngine& rEngine)
{
    uint32_t tLength = 0;
    uint8_t* tData = rEngine.CreateDataBuffer(tLength);
    std::string tOut(reinterpret_cast<char*>(tData), tLength);
    free(tData);
    return tOut;
}

bool ReadBody(RayCollisionEngine& rEngine, const std::string& pLump)
{
    return rEngine.ReadFromBuffer(reinterpret_cast<const uint8_t*>(pLump.data()) + 10, pLump.size() - 10, "test lump");
}

TEST(RayCollisionEngine, LumpWrittenReadsBackIdentical)
{
    RayCollisionEngine tEngine;
    const std::vector<Segment> tSegments = Build(tEngine, Room());
    const std::string tLump = LumpOf(tEngine);
    ASSERT_GT(tLump.size(), 10u);
    EXPECT_EQ(tLump.substr(0, 10), "RCEDATA000");
    EXPECT_EQ(static_cast<uint8_t>(tLump[10]), tSegments.size());

    RayCollisionEngine tRead;
    ASSERT_TRUE(ReadBody(tRead, tLump));
    EXPECT_TRUE(tRead.IsReady());
    EXPECT_EQ(Segments(tRead.GetLineList()), tSegments);
    ASSERT_EQ(tRead.GetGridWidth(), tEngine.GetGridWidth());
    ASSERT_EQ(tRead.GetGridHeight(), tEngine.GetGridHeight());
    for (int i = 0; i < tRead.GetGridWidth(); i++) {
        for (int j = 0; j < tRead.GetGridHeight(); j++) {
            EXPECT_EQ(Segments(tRead.GetBucket(i, j)), Segments(tEngine.GetBucket(i, j))) << i << "," << j;
        }
    }
    EXPECT_EQ(LumpOf(tRead), tLump);

    RayCollisionEngine tNotBuilt;
    uint32_t tLength = 99;
    EXPECT_EQ(tNotBuilt.CreateDataBuffer(tLength), nullptr);
    EXPECT_EQ(tLength, 0u);
}

TEST(RayCollisionEngine, TruncatedAndFlippedLumpsAreRefusedOrReadWhole)
{
    RayCollisionEngine tEngine;
    Build(tEngine, {{1, 0, 5}, {0, 9, 0}});
    const std::string tLump = LumpOf(tEngine);
    const std::string tBody = tLump.substr(10);
    for (size_t tLength = 0; tLength < tBody.size(); tLength++) {
        RayCollisionEngine tRead;
        ktest::StderrCapture tErrors;
        EXPECT_FALSE(tRead.ReadFromBuffer(reinterpret_cast<const uint8_t*>(tBody.data()), tLength, "cut lump")) << tLength;
        EXPECT_NE(tErrors.Stop().find("cut lump"), std::string::npos) << tLength;
        EXPECT_FALSE(tRead.IsReady());
    }
    // A refused lump leaves a built engine as it was.
    RayCollisionEngine tKept;
    const std::vector<Segment> tKeptSegments = Build(tKept, {{1}});
    {
        ktest::StderrCapture tErrors;
        EXPECT_FALSE(tKept.ReadFromBuffer(reinterpret_cast<const uint8_t*>(tBody.data()), 7, "cut lump"));
    }
    EXPECT_TRUE(tKept.IsReady());
    EXPECT_EQ(Segments(tKept.GetLineList()), tKeptSegments);

    for (size_t tByte = 0; tByte < tBody.size(); tByte++) {
        for (const uint8_t tMask : {0x01, 0x80, 0xFF}) {
            std::string tFlipped = tBody;
            tFlipped[tByte] = static_cast<char>(tFlipped[tByte] ^ tMask);
            RayCollisionEngine tRead;
            ktest::StderrCapture tErrors;
            const bool tOk = tRead.ReadFromBuffer(reinterpret_cast<const uint8_t*>(tFlipped.data()), tFlipped.size(), "flipped");
            tErrors.Stop();
            EXPECT_EQ(tOk, tRead.IsReady());
            float tX = 0.0f;
            float tY = 0.0f;
            tRead.GetShortestIntercept(4, 4, 40, 30, tX, tY);
        }
    }
}

TEST(RayCollisionEngine, MisfittingLumpsAreRefusedWithTheirFault)
{
    using lumpfix::Bytes;
    auto tF32 = [](Bytes& rBytes, float pValue) -> Bytes& {
        uint32_t tBits = 0;
        memcpy(&tBits, &pValue, 4);
        return rBytes.U32(tBits);
    };
    // One segment, a 1 x 1 grid of the given cell size whose bucket names index pIndex.
    auto tLump = [&](uint32_t pCount, uint32_t pWidth, uint32_t pHeight, float pCell, uint32_t pIndex) {
        Bytes tBytes;
        tBytes.U32(pCount);
        for (float tValue : {0.0f, 0.0f, 16.0f, 0.0f, 0.0f}) tF32(tBytes, tValue);
        tBytes.U32(pWidth).U32(pHeight);
        tF32(tBytes, pCell);
        tF32(tBytes, pCell);
        tBytes.U32(1).U32(pIndex);
        return tBytes.Str();
    };
    struct Case
    {
        std::string mBody;
        const char* mFault;
    };
    const Case tCases[] = {
        {tLump(2, 1, 1, 64.0f, 0), "cut off"},
        {tLump(0x40000000u, 1, 1, 64.0f, 0), "segment count"},
        {tLump(1, 0, 1, 64.0f, 0), "no cells"},
        {tLump(1, 1, 0, 64.0f, 0), "no cells"},
        {tLump(1, 2, 1, 64.0f, 0), "bucket"},
        {tLump(1, 0xFFFFFFFFu, 0xFFFFFFFFu, 64.0f, 0), "no cells or too many"},
        {tLump(1, 1, 1, 0.0f, 0), "cell size"},
        {tLump(1, 1, 1, -64.0f, 0), "cell size"},
        {tLump(1, 1, 1, NAN, 0), "cell size"},
        {tLump(1, 1, 1, INFINITY, 0), "cell size"},
        {tLump(1, 1, 1, 64.0f, 1), "names a segment"},
    };
    for (const Case& rCase : tCases) {
        RayCollisionEngine tRead;
        ktest::StderrCapture tErrors;
        EXPECT_FALSE(tRead.ReadFromBuffer(reinterpret_cast<const uint8_t*>(rCase.mBody.data()), rCase.mBody.size(), "lump RCE00"));
        const std::string tPrinted = tErrors.Stop();
        EXPECT_NE(tPrinted.find("lump RCE00"), std::string::npos) << tPrinted;
        EXPECT_NE(tPrinted.find(rCase.mFault), std::string::npos) << tPrinted;
        EXPECT_FALSE(tRead.IsReady());
    }
    // The same lump with sound values reads, and bytes after the buckets are ignored.
    const std::string tSound = tLump(1, 1, 1, 64.0f, 0) + "trailing";
    RayCollisionEngine tRead;
    EXPECT_TRUE(tRead.ReadFromBuffer(reinterpret_cast<const uint8_t*>(tSound.data()), tSound.size(), "lump RCE00"));
    EXPECT_EQ(Segments(tRead.GetBucket(0, 0)), (std::vector<Segment>{{0, 0, 16, 0}}));
}

} // namespace
