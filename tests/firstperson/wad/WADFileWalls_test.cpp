// The wall pass: one line at a time, the pieces it gives (upper, lower, middle), their
// ends, heights, textures, offsets and pegging.
#include "firstperson/wad/GeometryFixtures.h"

namespace {

using geofix::MapText;

// Builds tiny maps as text and compares the wall records made from them. MapText hands back an
// index for each sector, vertex and side, which later calls use, so a map is put together in that
// order before its lines; Activate then turns it into a file whose GetWalls is examined. The tests
// cover the pieces of single lines, lines with bad references and the defaults of a new record.
class WADWalls : public geofix::GeometryTest
{
};

struct Piece
{
    float mX1, mY1, mX2, mY2, mTop, mBottom;
    int mSector;
    const char* mName;
    // A width of 0 also means that the wall must have no texture pointer.
    float mTexWidth, mTexHeight, mOffsetX, mOffsetY;
    bool mPegBottom;
};

struct Case
{
    const char* mName;
    // Front sector floor and ceiling, then back (no back side when the back floor is -1).
    int mFrontFloor, mFrontCeiling, mBackFloor, mBackCeiling;
    // Extra assignments for the two side blocks and the line block, each ended by ';' and a line
    // break.
    std::string mFrontSide, mBackSide, mLineExtra;
    // In the order GetWalls returns them; an empty list means the line gives no wall.
    std::vector<Piece> mPieces;
};

TEST_F(WADWalls, EachLineGivesItsPieces)
{
    // Sideways offsets add up, 3 + 2 = 5, while the vertical one is the texture height minus the
    // sum: 16 - (5 + 1) = 10. Hung from the ceiling, a lower piece also loses the distance from
    // its top to that ceiling: 16 - (128 - 32) = -80. A piece facing the back has its ends swapped
    // and uses the back's sector and offsets, though the front's texture name is tried first.
    // Without a texture a one-sided line still gives a wall, but a two-sided one gives none.
    const Case tCases[] = {
        {"one-sided without a texture", 0, 128, -1, 0, "texturemiddle = \"-\";\noffsety = 4;\n", "", "",
         {{0, 0, 64, 0, 128, 0, 0, "-", 0, 0, 0, -4, false}}},
        {"one-sided, offsets summed, bottom unpegged", 8, 96, -1, 0,
         "texturemiddle = \"WALL1\";\noffsetx = 3;\noffsetx_middle = 2;\noffsety = 5;\noffsety_middle = 1;\n", "",
         "dontpegbottom = true;\ndontpegtop = true;\n", {{0, 0, 64, 0, 96, 8, 0, "WALL1", 16, 16, 5, 10, true}}},
        {"equal sectors, no middle anywhere", 0, 128, 0, 128, "texturemiddle = \"-\";\n", "texturemiddle = \"-\";\n", "", {}},
        {"equal sectors, the back's middle", 0, 128, 0, 128, "texturemiddle = \"-\";\n", "texturemiddle = \"WALL1\";\n", "",
         {{0, 0, 64, 0, 16, 0, 0, "WALL1", 16, 16, 0, 16, false}}},
        {"a higher back ceiling faces the back, named by the front first", 0, 96, 0, 128,
         "texturetop = \"WALL1\";\noffsetx_top = 9;\n", "texturetop = \"FLOOR1\";\noffsetx = 1;\noffsety_top = 2;\n", "",
         {{64, 0, 0, 0, 128, 96, 1, "WALL1", 16, 16, 1, 14, true}}},
        {"an upper piece with no texture on either side", 0, 96, 0, 128, "texturetop = \"NONE\";\n", "", "", {}},
        {"the middle is cut to its texture's height", 0, 128, 0, 128, "texturemiddle = \"FLOOR1\";\n", "", "",
         {{0, 0, 64, 0, 64, 0, 0, "FLOOR1", 64, 64, 0, 64, false}}},
        {"a lower piece hung from the ceiling", 0, 128, 32, 128, "texturebottom = \"WALL1\";\noffsety_bottom = 0;\n", "",
         "dontpegtop = true;\n", {{0, 0, 64, 0, 32, 0, 0, "WALL1", 16, 16, 0, -80, false}}},
        {"a higher front floor faces the back", 32, 128, 0, 100, "texturebottom = \"WALL1\";\n", "offsetx_bottom = 6;\n",
         "dontpegbottom = true;\n",
         {{64, 0, 0, 0, 32, 0, 1, "WALL1", 16, 16, 6, 16, true}}},
    };
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mName);
        MapText tMap;
        // Added first, the front sector is number 0 and the back one 1, which is what mSector in
        // the table refers to.
        const int tFront = tMap.Sector(rCase.mFrontFloor, rCase.mFrontCeiling);
        const int v1 = tMap.Vertex(0, 0), v2 = tMap.Vertex(64, 0);
        const int tFrontSide = tMap.Side(tFront, rCase.mFrontSide);
        int tBackSide = -1;
        // A negative back floor means no back side, so the table cannot hold a real back sector
        // with a floor below 0.
        if (rCase.mBackFloor >= 0) tBackSide = tMap.Side(tMap.Sector(rCase.mBackFloor, rCase.mBackCeiling), rCase.mBackSide);
        tMap.Line(v1, v2, tFrontSide, tBackSide, rCase.mLineExtra);
        WADFile* rFile = Activate(tMap);
        const std::vector<WAD_WallPoly>& rWalls = rFile->GetWalls();
        // Guards the index into mPieces. A mismatch ends the whole test here, so the cases after
        // it do not run.
        ASSERT_EQ(rWalls.size(), rCase.mPieces.size());
        for (size_t i = 0; i < rWalls.size(); i++) {
            const WAD_WallPoly& rWall = rWalls[i];
            const Piece& rWant = rCase.mPieces[i];
            SCOPED_TRACE(i);
            EXPECT_FALSE(rWall.mIs3DFloorWall);
            // Exact comparison works because the expected values are whole numbers that a float
            // holds exactly.
            EXPECT_EQ(rWall.mX1, rWant.mX1);
            EXPECT_EQ(rWall.mY1, rWant.mY1);
            EXPECT_EQ(rWall.mX2, rWant.mX2);
            EXPECT_EQ(rWall.mY2, rWant.mY2);
            EXPECT_EQ(rWall.mTop, rWant.mTop);
            EXPECT_EQ(rWall.mBottom, rWant.mBottom);
            EXPECT_EQ(rWall.mSector, rWant.mSector);
            EXPECT_STREQ(rWall.mTextureName, rWant.mName);
            EXPECT_EQ(rWall.rTexture != nullptr, rWant.mTexWidth > 0);
            EXPECT_EQ(rWall.mTexWidth, rWant.mTexWidth);
            EXPECT_EQ(rWall.mTexHeight, rWant.mTexHeight);
            EXPECT_EQ(rWall.mTexOffsetX, rWant.mOffsetX);
            EXPECT_EQ(rWall.mTexOffsetY, rWant.mOffsetY);
            EXPECT_EQ(rWall.mPegBottom, rWant.mPegBottom);
        }
    }
}

TEST_F(WADWalls, LinesWithoutAFrontOrOutsideTheTablesGiveNothing)
{
    MapText tMap;
    const int tSector = tMap.Sector(0, 128);
    const int v1 = tMap.Vertex(0, 0), v2 = tMap.Vertex(64, 0);
    const int tSide = tMap.Side(tSector, "texturemiddle = \"WALL1\";\n");
    // These four lines each break one link: no front side, a front side 40 that does not exist, an
    // end vertex 30 that does not exist, and a side facing the missing sector 12.
    tMap.Line(v1, v2, -1, tSide);
    tMap.Line(v1, v2, 40);
    tMap.Line(v1, 30, tSide);
    tMap.Line(v1, v2, tMap.Side(12, "texturemiddle = \"WALL1\";\n"));
    // A back side facing a sector that does not exist: the line counts as one-sided.
    tMap.Line(v1, v2, tSide, tMap.Side(-5));
    WADFile* rFile = Activate(tMap);
    // Just the last line gives a wall, and its top is the ceiling of the front sector, as for a
    // line with no back.
    ASSERT_EQ(rFile->GetWalls().size(), 1u);
    EXPECT_EQ(rFile->GetWalls()[0].mTop, 128.0f);
}

TEST_F(WADWalls, AFreshRecordHoldsTheDefaults)
{
    WAD_WallPoly tWall;
    // Values other than the defaults, so the checks show that Initialize resets a used record.
    tWall.mTop = 5;
    tWall.mTextureName[0] = 'A';
    tWall.Initialize();
    EXPECT_EQ(tWall.mTop, 0.0f);
    EXPECT_EQ(tWall.mX2, 1.0f);
    EXPECT_EQ(tWall.mY2, 1.0f);
    // The default top lies below the default bottom, 0 against 1, so a fresh record has no usable
    // height until both are set.
    EXPECT_EQ(tWall.mBottom, 1.0f);
    EXPECT_EQ(tWall.mSector, -1);
    EXPECT_EQ(tWall.mTextureName[0], '\0');
    EXPECT_FALSE(tWall.mPegBottom);
}

} // namespace
