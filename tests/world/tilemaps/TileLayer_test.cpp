// Tile layers without drawing: texture rectangles cut from padded tilesets, resolving
// numbers across tilesets, flip merging, collision grids, tile queries and the drawing
// maths (animation frames, flips, sway, the lighting row override) as tables.
#include "world/tilemaps/TileLayer.h"

#include "present/images/BirchBitmap.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Bitmaps with sizes but no texture: resolving cells only reads their sizes.
std::unique_ptr<BirchBitmap> SizedBitmap(int pWidth, int pHeight)
{
    // Both size pairs get the same values, so the expected rectangles don't depend on which pair a
    // calculation reads.
    auto tBitmap = std::make_unique<BirchBitmap>();
    tBitmap->SetSizes(pWidth, pHeight);
    tBitmap->SetTrueSizes(pWidth, pHeight);
    return tBitmap;
}

TilesetInfoPack Tileset(const char* pName, BirchBitmap* pBitmap, uint32_t pCount)
{
    // The bitmap stays owned by the caller's unique_ptr and the name is a string literal behind a
    // const_cast, so neither may be freed or written through the pack, and the bitmap must outlive
    // it. A null bitmap stands for a tileset whose image is missing.
    TilesetInfoPack tPack;
    tPack.Initialize();
    tPack.mName = const_cast<char*>(pName);
    tPack.mBitmap = pBitmap;
    tPack.mTileCount = pCount;
    return tPack;
}

// Gives each test three tilesets that share one run of tile numbers, with a gap in the middle
// where the image is missing. Tests either resolve numbers through Build or use a layer directly
// for the drawing maths.
class TileLayerTest : public ::testing::Test
{
protected:
    // A layer one row high holding the numbers, resolved against the tilesets.
    void Build(TileLayer& rLayer, const std::vector<int16_t>& pNumbers, bool pVerticalFlip = false)
    {
        // The tilesets have to be known first, because the numbers are turned into bitmaps and
        // rectangles while the tile data is handed over.
        rLayer.ProvideTileReferences(static_cast<int>(mTilesets.size()), mTilesets.data());
        // The height is 1, so the position of a number in the list is also its x coordinate in the
        // layer.
        rLayer.ProvideTileData(static_cast<int>(pNumbers.size()), 1, pNumbers.data(), pVerticalFlip);
    }

    // Tiles of 16 pixels carry a one-pixel border on every side, so cells repeat every 18 pixels:
    // 90 x 36 holds 5 x 2 cells and 36 x 36 holds 2 x 2.
    ktest::ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, 16.0f};
    // The bitmaps must be declared before mTilesets, since members are initialized in declaration
    // order and the packs copy these raw pointers.
    std::unique_ptr<BirchBitmap> mWide = SizedBitmap(90, 36);
    std::unique_ptr<BirchBitmap> mSquare = SizedBitmap(36, 36);
    // The counts are added up to give the number ranges: Wide takes 0 to 9, Missing 10 to 13 and
    // Square 14 to 17, so 18 is the first number with no tileset.
    std::vector<TilesetInfoPack> mTilesets = {Tileset("Wide", mWide.get(), 10), Tileset("Missing", nullptr, 4),
                                              Tileset("Square", mSquare.get(), 4)};
};

TEST_F(TileLayerTest, CellsAreCutFromThePaddedLayout)
{
    TileLayer tLayer;
    Build(tLayer, {5, 0, 4, 9, -1, 11, 14, 16, 17, 18});
    struct Case
    {
        int mX;
        bool mHasBitmap;
        float mLft, mTop, mRgt, mBot;
        int mNumber;
    };
    // A cell at column c and row r starts at pixel 18c + 1, 18r + 1 and is 16 pixels wide and
    // high. Number 9 is column 4, row 1 of Wide, giving 73 to 89 across and 19 to 35 down. Number
    // 17 is the fourth cell of Square (17 - 14 = 3), so column 1, row 1. An unresolved number is
    // still stored in its cell, while a negative one is stored as 0 with a rectangle of its own.
    const Case tCases[] = {
        // Cell 5 of a 90 x 36 tileset (five cells a row) is column 0 of row 1.
        {0, true, 1.0f / 90, 19.0f / 36, 17.0f / 90, 35.0f / 36, 5},
        {1, true, 1.0f / 90, 1.0f / 36, 17.0f / 90, 17.0f / 36, 0},
        {2, true, 73.0f / 90, 1.0f / 36, 89.0f / 90, 17.0f / 36, 4},
        {3, true, 73.0f / 90, 19.0f / 36, 89.0f / 90, 35.0f / 36, 9},
        {4, false, -2.0f, -2.0f, -1.0f, -1.0f, 0},  // negative: empty
        {5, false, 0.0f, 0.0f, 0.0f, 0.0f, 11},     // falls in the tileset without image
        {6, true, 1.0f / 36, 1.0f / 36, 17.0f / 36, 17.0f / 36, 14},
        {7, true, 1.0f / 36, 19.0f / 36, 17.0f / 36, 35.0f / 36, 16},
        {8, true, 19.0f / 36, 19.0f / 36, 35.0f / 36, 35.0f / 36, 17},
        {9, false, 0.0f, 0.0f, 0.0f, 0.0f, 18},     // beyond every tileset
    };
    for (const Case& tCase : tCases) {
        const TilesetTile* tTile = tLayer.GetTile(tCase.mX, 0);
        ASSERT_NE(tTile, nullptr);
        EXPECT_EQ(tTile->mBitmap != nullptr, tCase.mHasBitmap) << "cell " << tCase.mX;
        EXPECT_FLOAT_EQ(tTile->mLft, tCase.mLft) << "cell " << tCase.mX;
        EXPECT_FLOAT_EQ(tTile->mTop, tCase.mTop) << "cell " << tCase.mX;
        EXPECT_FLOAT_EQ(tTile->mRgt, tCase.mRgt) << "cell " << tCase.mX;
        EXPECT_FLOAT_EQ(tTile->mBot, tCase.mBot) << "cell " << tCase.mX;
        EXPECT_EQ(tTile->mTileNumber, tCase.mNumber) << "cell " << tCase.mX;
        EXPECT_EQ(tTile->mFlipCode, 0);
        // The index query answers 0 for a cell without a bitmap even though the cell keeps its
        // number, as with 11 and 18. A result of 0 therefore means either tile 0 or nothing to
        // draw.
        EXPECT_EQ(tLayer.GetTileIndexAt(tCase.mX, 0), tCase.mHasBitmap ? tCase.mNumber : 0) << "cell " << tCase.mX;
    }
    // The layer is 10 x 1, so these are the nearest positions past each edge. GetTile tells them
    // apart from empty cells by returning null, which the index query cannot do.
    for (const auto& tOutside : std::vector<std::pair<int, int>>{{-1, 0}, {10, 0}, {0, 1}, {0, -1}}) {
        EXPECT_EQ(tLayer.GetTileIndexAt(tOutside.first, tOutside.second), 0);
        EXPECT_EQ(tLayer.GetTile(tOutside.first, tOutside.second), nullptr);
    }
}

TEST_F(TileLayerTest, VerticalFlipTradesTopAndBottom)
{
    TileLayer tLayer;
    // Tile 5 normally runs from 19/36 to 35/36. The flip is stored as exchanged coordinates in the
    // cell itself, not as a flip code.
    Build(tLayer, {5}, true);
    EXPECT_FLOAT_EQ(tLayer.GetTile(0, 0)->mTop, 35.0f / 36);
    EXPECT_FLOAT_EQ(tLayer.GetTile(0, 0)->mBot, 19.0f / 36);
}

TEST_F(TileLayerTest, NumbersAreGivenColumnByColumn)
{
    TileLayer tLayer;
    tLayer.ProvideTileReferences(static_cast<int>(mTilesets.size()), mTilesets.data());
    const int16_t tNumbers[] = {1, 2, 3, 4, 5, 6}; // 2 columns of 3
    // Cell (x, y) takes entry x * 3 + y, so (0, 2) reads entry 2 and (1, 0) reads entry 3. Reading
    // row by row would give 5 and 2 instead.
    tLayer.ProvideTileData(2, 3, tNumbers, false);
    EXPECT_EQ(tLayer.GetXSize(), 2);
    EXPECT_EQ(tLayer.GetYSize(), 3);
    EXPECT_EQ(tLayer.GetTileIndexAt(0, 2), 3);
    EXPECT_EQ(tLayer.GetTileIndexAt(1, 0), 4);
}

TEST_F(TileLayerTest, FlipCodesAreMergedWithTheDiagonalsTraded)
{
    struct Case
    {
        int16_t mCode;
        uint8_t mStored;
    };
    // Only the low byte of a code counts: 0x104 becomes 4 and 0x7F01 becomes 1. Then exactly 4 and
    // exactly 7 trade places, because the drawing code reads bits 1 and 2 as mirrors on top of the
    // diagonal bit. The value 255 has all three low bits set but is not 7, so it stays as it is.
    const Case tCases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 7}, {5, 5}, {6, 6}, {7, 4}, {0x104, 7}, {-1, 255}, {0x7F01, 1}};
    for (const Case& tCase : tCases) {
        // A fresh layer is needed for each case, since codes left over from the previous one would
        // be merged into the next.
        TileLayer tLayer;
        Build(tLayer, {0, -1});
        const int16_t tCodes[] = {tCase.mCode, tCase.mCode};
        tLayer.ProvideFlipData(2, 1, tCodes);
        EXPECT_EQ(tLayer.GetTile(0, 0)->mFlipCode, tCase.mStored) << tCase.mCode;
        // Empty cells keep their code too: the collision flip grid reads it.
        EXPECT_EQ(tLayer.GetTile(1, 0)->mFlipCode, tCase.mStored) << tCase.mCode;
    }

    // A second merge ORs into what is stored: 1 then 2 gives 3, 3 then 4 gives 7 -> 4.
    TileLayer tLayer;
    Build(tLayer, {0, 0});
    const int16_t tFirst[] = {1, 3};
    // The trade is applied after the OR, to the merged value. Trading the incoming 4 to 7 first
    // would give 3 | 7 = 7 for the second cell rather than 4.
    const int16_t tSecond[] = {2, 4};
    tLayer.ProvideFlipData(2, 1, tFirst);
    tLayer.ProvideFlipData(2, 1, tSecond);
    EXPECT_EQ(tLayer.GetTile(0, 0)->mFlipCode, 3);
    EXPECT_EQ(tLayer.GetTile(1, 0)->mFlipCode, 4);
}

TEST_F(TileLayerTest, FlipCodesForCellsOutsideTheLayerConsumeNothing)
{
    TileLayer tLayer;
    tLayer.ProvideTileReferences(static_cast<int>(mTilesets.size()), mTilesets.data());
    const int16_t tNumbers[] = {0, 0, 0, 0}; // 2 x 2
    tLayer.ProvideTileData(2, 2, tNumbers, false);
    // Given as 3 x 3: the inside cells take the first four codes in walking order.
    const int16_t tCodes[] = {1, 2, 3, 5, 6, 6, 6, 6, 6};
    // The walk goes down each column, and (0, 2) lies outside the layer, so (1, 0) takes the third
    // code, 3. If outside cells used up codes, (1, 0) would get 5 and (1, 1) would get 6.
    tLayer.ProvideFlipData(3, 3, tCodes);
    EXPECT_EQ(tLayer.GetTile(0, 0)->mFlipCode, 1);
    EXPECT_EQ(tLayer.GetTile(0, 1)->mFlipCode, 2);
    EXPECT_EQ(tLayer.GetTile(1, 0)->mFlipCode, 3);
    EXPECT_EQ(tLayer.GetTile(1, 1)->mFlipCode, 5);

    // A layer that was never given tile data has no cells to merge into, and the call must not
    // create them.
    TileLayer tEmpty;
    tEmpty.ProvideFlipData(3, 3, tCodes);
    EXPECT_EQ(tEmpty.GetTile(0, 0), nullptr);
}

TEST_F(TileLayerTest, CollisionGridsHoldIndexWithinTilesetPlusOneAndFlips)
{
    TileLayer tLayer;
    // The list covers the first and last tile of both usable tilesets, a tile of the one without
    // image, an empty cell and a number beyond every tileset.
    Build(tLayer, {0, 9, 10, 14, 17, -1, 18});
    const int16_t tCodes[] = {1, 0, 4, 0, 2, 0, 0};
    tLayer.ProvideFlipData(7, 1, tCodes);
    int tWidth = -1, tHeight = -1;
    uint8_t** tClip = tLayer.ProcessCollision(tWidth, tHeight);
    ASSERT_NE(tClip, nullptr);
    EXPECT_EQ(tWidth, 7);
    EXPECT_EQ(tHeight, 1);
    // The value restarts in each tileset: 14 is the first tile of Square and gives 1, and 17 gives
    // 17 - 14 + 1 = 4. Zero is kept for cells without a bitmap, which is why one is added.
    const int tExpected[] = {1, 10, 0, 1, 4, 0, 0};
    for (int x = 0; x < 7; x++) EXPECT_EQ(tClip[x][0], tExpected[x]) << x;
    int16_t** tFlips = tLayer.ProcessCollisionFlips(tWidth, tHeight);
    ASSERT_NE(tFlips, nullptr);
    // Cell 2 has no image, and so clip value 0, yet its code 4 still appears here in its stored
    // form, 7.
    const int tFlipExpected[] = {1, 0, 7, 0, 2, 0, 0};
    for (int x = 0; x < 7; x++) EXPECT_EQ(tFlips[x][0], tFlipExpected[x]) << x;
    // Both grids belong to the caller and are indexed [x][y]: each column is its own allocation,
    // released with free before the outer array.
    for (int x = 0; x < 7; x++) {
        free(tClip[x]);
        free(tFlips[x]);
    }
    free(tClip);
    free(tFlips);

    TileLayer tEmpty;
    // With no cells there is no grid to release, and the width left over from the earlier call is
    // overwritten with 0.
    EXPECT_EQ(tEmpty.ProcessCollision(tWidth, tHeight), nullptr);
    EXPECT_EQ(tWidth, 0);
}

TEST_F(TileLayerTest, ClipValuesAreCutToEightBits)
{
    // A side of 360 pixels holds 20 cells of 18, enough for tile numbers whose value plus one no
    // longer fits in a byte.
    auto tBig = SizedBitmap(18 * 20, 18 * 20); // 400 tiles
    std::vector<TilesetInfoPack> tTilesets = {Tileset("Big", tBig.get(), 400)};
    TileLayer tLayer;
    tLayer.ProvideTileReferences(1, tTilesets.data());
    const int16_t tNumbers[] = {254, 255, 300};
    tLayer.ProvideTileData(3, 1, tNumbers, false);
    int tWidth = 0, tHeight = 0;
    uint8_t** tClip = tLayer.ProcessCollision(tWidth, tHeight);
    ASSERT_NE(tClip, nullptr);
    // 254 + 1 just fits. 255 + 1 = 256 wraps to 0, the same value as an empty cell, and 300 + 1 =
    // 301 wraps to 45.
    EXPECT_EQ(tClip[0][0], 255);
    EXPECT_EQ(tClip[1][0], 0);
    EXPECT_EQ(tClip[2][0], 45);
    for (int x = 0; x < 3; x++) free(tClip[x]);
    free(tClip);
}

TEST_F(TileLayerTest, TilesetsTooSmallForOneCellGiveEmptyCellsWithAMessage)
{
    // One cell needs 18 pixels, so a width of 17 leaves no columns and a height of 0 leaves no
    // rows. Numbers 0 and 1 fall in the first tileset, 2 and 3 in the second.
    auto tNarrow = SizedBitmap(17, 36);
    auto tShort = SizedBitmap(36, 0);
    std::vector<TilesetInfoPack> tTilesets = {Tileset("Narrow", tNarrow.get(), 2), Tileset("Flat", tShort.get(), 2)};
    TileLayer tLayer;
    tLayer.ProvideTileReferences(2, tTilesets.data());
    const int16_t tNumbers[] = {0, 1, 2, 3};
    // The capture has to start before the tile data is given, because the message is printed while
    // the numbers are resolved.
    ktest::StderrCapture tCapture;
    tLayer.ProvideTileData(4, 1, tNumbers, false);
    const std::string tPrinted = tCapture.Stop();
    EXPECT_NE(tPrinted.find("tileset Narrow is 17 x 36 pixels, too small for one tile"), std::string::npos) << tPrinted;
    for (int x = 0; x < 4; x++) EXPECT_EQ(tLayer.GetTile(x, 0)->mBitmap, nullptr) << x;

    // A tile size that leaves no cell at all is caught the same way.
    ktest::ValueGuard<float> tSize(TileLayer::cxSizePerTile, -2.0f);
    // Adding the two border pixels to a size of -2 makes the cell pitch 0, which must not be used
    // as a divisor.
    TileLayer tOdd;
    tOdd.ProvideTileReferences(static_cast<int>(mTilesets.size()), mTilesets.data());
    ktest::StderrCapture tQuiet;
    tOdd.ProvideTileData(1, 1, tNumbers, false);
    EXPECT_EQ(tOdd.GetTile(0, 0)->mBitmap, nullptr);
}

TEST_F(TileLayerTest, ClearEmptiesTheLayerButKeepsItsFlags)
{
    TileLayer tLayer;
    Build(tLayer, {0, 1});
    tLayer.SetDepth(-0.3f);
    tLayer.SetAnimatedFlag(true);
    tLayer.AnimatedManual(4, 2, 10);
    // Clearing drops the cells, size and depth, but the animation settings survive, so a layer
    // that is filled again goes on animating as before.
    tLayer.Clear();
    EXPECT_EQ(tLayer.GetXSize(), 0);
    EXPECT_EQ(tLayer.GetYSize(), 0);
    EXPECT_EQ(tLayer.GetDepth(), 0.0f);
    EXPECT_EQ(tLayer.GetTileIndexAt(1, 0), 0);
    EXPECT_TRUE(tLayer.IsAnimated());
    EXPECT_EQ(tLayer.GetManualFrames(), 4);
    // This passes simply by returning: a null layer has to be accepted.
    TileLayer::DeleteThis(nullptr);
}

// The rectangle a cell is drawn with, for each animation mode and tick.
TEST_F(TileLayerTest, AnimationShiftsTheRectangleByTick)
{
    auto tSheet = SizedBitmap(432, 36);
    TilesetTile tTile = {tSheet.get(), 0, 0.1f, 0.2f, 0.15f, 0.4f, 0};
    struct Case
    {
        const char* mWhat;
        bool mAnimated, mSlowly;
        int mFrames, mOffset, mTicksPerFrame;
        uint32_t mTick;
        bool mAnimate, mDislocated;
        float mLft;
    };
    // Plain animation adds half the image width during the first 8 of every 16 ticks, and the slow
    // form does so for 16 of every 32. Manual animation picks frame (tick / ticks per frame) %
    // frames and moves frame x offset cells of 18 pixels: 3 x 2 x 18 = 108, or 0.25 of the width.
    // Dislocated drawing leaves out the manual shift only in the case with one tick a frame.
    const Case tCases[] = {
        {"animated tick 0", true, false, 0, 0, 0, 0, true, false, 0.6f},
        {"animated tick 7", true, false, 0, 0, 0, 7, true, false, 0.6f},
        {"animated tick 8", true, false, 0, 0, 0, 8, true, false, 0.1f},
        {"animated tick 15", true, false, 0, 0, 0, 15, true, false, 0.1f},
        {"animated tick 16", true, false, 0, 0, 0, 16, true, false, 0.6f},
        {"slowly tick 15", false, true, 0, 0, 0, 15, true, false, 0.6f},
        {"slowly tick 16", false, true, 0, 0, 0, 16, true, false, 0.1f},
        {"slowly tick 32", false, true, 0, 0, 0, 32, true, false, 0.6f},
        {"animation off", true, false, 0, 0, 0, 0, false, false, 0.1f},
        // Frames 4, offset 2, 10 ticks a frame, tick 35: frame 3, 108 of 432 pixels.
        {"manual tick 35", false, false, 4, 2, 10, 35, true, false, 0.35f},
        {"manual tick 40", false, false, 4, 2, 10, 40, true, false, 0.1f},
        {"manual dislocated", false, false, 4, 2, 10, 35, true, true, 0.35f},
        {"manual one tick a frame", false, false, 4, 2, 1, 3, true, false, 0.1f + 108.0f / 432},
        {"manual one tick a frame dislocated", false, false, 4, 2, 1, 3, true, true, 0.1f},
        {"manual one frame", false, false, 1, 2, 10, 35, true, false, 0.1f},
        // Frames 10, offset 8: frame 9 shifts 1296 pixels, three whole images.
        {"manual wraps", false, false, 10, 8, 1, 9, true, false, 0.1f},
        // Animated takes only ticks 0-7; manual animation answers the rest.
        {"animated then manual", true, false, 4, 2, 10, 75, true, false, 0.35f},
    };
    for (const Case& tCase : tCases) {
        TileLayer tLayer;
        tLayer.SetAnimatedFlag(tCase.mAnimated);
        tLayer.SetAnimatedSlowlyFlag(tCase.mSlowly);
        tLayer.AnimatedManual(tCase.mFrames, tCase.mOffset, tCase.mTicksPerFrame);
        const TileQuadCoords tCoords = tLayer.ComputeQuadCoords(tTile, tCase.mTick, tCase.mAnimate, tCase.mDislocated);
        EXPECT_NEAR(tCoords.mLft, tCase.mLft, 1e-6) << tCase.mWhat;
        // Left and right must move by the same amount, or the tile would be stretched; top and
        // bottom never take part in animation.
        EXPECT_NEAR(tCoords.mRgt - tCoords.mLft, 0.05f, 1e-6) << tCase.mWhat;
        EXPECT_EQ(tCoords.mTop, 0.2f) << tCase.mWhat;
        EXPECT_EQ(tCoords.mBot, 0.4f) << tCase.mWhat;
    }
}

TEST_F(TileLayerTest, ManualAnimationOverAnImageWithoutWidthStaysPut)
{
    // The manual shift is a fraction of the image width, so a width of 0 has to be caught before
    // dividing. The exact comparisons below show that the rectangle is left untouched.
    auto tEmpty = SizedBitmap(0, 0);
    TilesetTile tTile = {tEmpty.get(), 0, 0.1f, 0.2f, 0.15f, 0.4f, 0};
    TileLayer tLayer;
    tLayer.AnimatedManual(4, 2, 10);
    const TileQuadCoords tCoords = tLayer.ComputeQuadCoords(tTile, 35, true, false);
    EXPECT_EQ(tCoords.mLft, 0.1f);
    EXPECT_EQ(tCoords.mRgt, 0.15f);

    // Vast frame counts neither wrap the period to zero nor spin on the shift.
    auto tSheet = SizedBitmap(1, 1);
    tTile.mBitmap = tSheet.get();
    // 65536 frames of 65536 ticks make a period of 4294967296, which is 0 in 32 bits and unusable
    // as a modulus. The huge offset over a one-pixel image would also keep a loop that subtracts
    // one width at a time running practically forever.
    tLayer.AnimatedManual(65536, 2147483647, 65536);
    const TileQuadCoords tFar = tLayer.ComputeQuadCoords(tTile, 4294967295u, true, false);
    EXPECT_LE(tFar.mLft, 1.0f);
}

TEST_F(TileLayerTest, FlipsTradeTheRectangleCorners)
{
    struct Case
    {
        uint8_t mCode;
        float mLft, mTop, mRgt, mBot;
        bool mDiagonal;
    };
    // These are stored codes, after the 4 and 7 trade. Bit 1 exchanges left and right, bit 2
    // exchanges top and bottom, and bit 4 only sets mSwapDiagonal without touching the rectangle,
    // so 7 does all three.
    const Case tCases[] = {
        {0, 0.1f, 0.2f, 0.3f, 0.4f, false}, {1, 0.3f, 0.2f, 0.1f, 0.4f, false}, {2, 0.1f, 0.4f, 0.3f, 0.2f, false},
        {3, 0.3f, 0.4f, 0.1f, 0.2f, false}, {4, 0.1f, 0.2f, 0.3f, 0.4f, true},  {5, 0.3f, 0.2f, 0.1f, 0.4f, true},
        {7, 0.3f, 0.4f, 0.1f, 0.2f, true},
    };
    TileLayer tLayer;
    for (const Case& tCase : tCases) {
        TilesetTile tTile = {mWide.get(), 0, 0.1f, 0.2f, 0.3f, 0.4f, tCase.mCode};
        const TileQuadCoords tCoords = tLayer.ComputeQuadCoords(tTile, 0, true, false);
        EXPECT_EQ(tCoords.mLft, tCase.mLft) << int(tCase.mCode);
        EXPECT_EQ(tCoords.mTop, tCase.mTop) << int(tCase.mCode);
        EXPECT_EQ(tCoords.mRgt, tCase.mRgt) << int(tCase.mCode);
        EXPECT_EQ(tCoords.mBot, tCase.mBot) << int(tCase.mCode);
        EXPECT_EQ(tCoords.mSwapDiagonal, tCase.mDiagonal) << int(tCase.mCode);
    }
}

TEST_F(TileLayerTest, OscillationSwaysOverSevenHundredTwentyTicks)
{
    TileLayer tLayer;
    // Tick 180 is where the sway peaks, so a zero here really shows that the flag is off; at tick
    // 0 the result would be zero either way.
    EXPECT_EQ(tLayer.ComputeSway(180), 0.0f);
    tLayer.SetOscillationFlag(true);
    EXPECT_NEAR(tLayer.ComputeSway(180), 1.1f, 1e-5);
    EXPECT_NEAR(tLayer.ComputeSway(540), -1.1f, 1e-5);
    EXPECT_NEAR(tLayer.ComputeSway(0), 0.0f, 1e-6);
    // 900 is 720 + 180, so it repeats the first peak one full period later. The tolerance is wider
    // for the larger tick.
    EXPECT_NEAR(tLayer.ComputeSway(900), 1.1f, 1e-4);
}

TEST_F(TileLayerTest, RowOverrideModeFollowsMidgroundDepth)
{
    struct Case
    {
        bool mMidground;
        float mDepth;
        int mMode;
    };
    // Only midground layers deeper than -0.5 in value, meaning strictly greater, get a mode: 3 up
    // to and including -0.4998, and 4 above that. At -0.5 or lower, or without the midground flag,
    // the mode is 0.
    const Case tCases[] = {
        {true, -0.4998f, 3}, {true, -0.4997f, 4}, {true, -0.5f, 0}, {true, -0.49981f, 3},
        {true, 0.0f, 4},     {true, -0.6f, 0},    {false, -0.4998f, 0}, {false, 0.0f, 0},
    };
    for (const Case& tCase : tCases) {
        TileLayer tLayer;
        tLayer.SetMidgroundFlag(tCase.mMidground);
        tLayer.SetDepth(tCase.mDepth);
        EXPECT_EQ(tLayer.ComputeRowOverrideMode(), tCase.mMode) << tCase.mMidground << " " << tCase.mDepth;
    }
}

} // namespace
