// Stage 7 and the texture layout: the wall table's keys, the setters and their
// ranges, the flipped slots, floor edges and cliffs on hand-made grids, and the
// pieces a whole floor receives.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "GeneratorFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Checks how map tiles end up with texture rectangles. The setters turn pixel or cell positions
// into fractions of the texture map, the wall table finds pieces by a nine-bit key of the
// surrounding walls, and the last stage copies the chosen rectangles into numbered tile slots. The
// early tests look at the table, the setters and a single tile alone; the edge fixture then lays
// small grids and inspects their centre, and the last tests run the stages on whole floors. A
// layout has to be applied before pieces can be expected, and slots hold their vertical edges
// flipped, which the shared comparison allows for.
constexpr float cxCell = 16.0f / 192.0f;

// The rectangle a slot holds for a piece of the texture data (slots store the
// vertical edges flipped).
void ExpectPiece(const ALGTile& pTile, int pSlot, const TwoDimensionReal& pPiece)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next line.
    // Without the check, an empty slot would be compared as if it held a rectangle.
    ASSERT_TRUE(pTile.HasPiece(pSlot)) << "slot " << pSlot;
    EXPECT_FLOAT_EQ(pTile.mSlots[pSlot].mLft, pPiece.mLft) << "slot " << pSlot;
    EXPECT_FLOAT_EQ(pTile.mSlots[pSlot].mRgt, pPiece.mRgt) << "slot " << pSlot;
    // The data measures from the top and the slot from the other end, so a top of 0.125 is stored
    // as 0.875.
    EXPECT_FLOAT_EQ(pTile.mSlots[pSlot].mTop, 1.0f - pPiece.mTop) << "slot " << pSlot;
    EXPECT_FLOAT_EQ(pTile.mSlots[pSlot].mBot, 1.0f - pPiece.mBot) << "slot " << pSlot;
}

// An entry number becomes a key by putting a set bit in at position 4: the low four bits stay and
// the higher ones move up by one. Entry 16 therefore gives 32 + 16 = 48, and entry 128 gives 256 +
// 16 = 272.
TEST(GeneratorTextures, WallTableHoldsEveryCentredPatternOnceInKeyOrder)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    struct Case
    {
        int mEntry;
        int mKey;
    };
    const Case cxCases[] = { { 0, 16 }, { 1, 17 }, { 15, 31 }, { 16, 48 }, { 128, 272 }, { 255, 511 } };
    for (const Case& rCase : cxCases) EXPECT_EQ(tGenerator.GetWallGridEntry(rCase.mEntry).mMatchKey, rCase.mKey) << rCase.mEntry;
    // Tries all 512 possible keys. One with the centre bit (16) must occur exactly once and one
    // without it never, so a lookup cannot be ambiguous.
    for (int tKey = 0; tKey < 512; tKey++) {
        int tMatches = 0;
        for (int i = 0; i < WallGrid::cxEntriesTotal; i++) tMatches += tGenerator.GetWallGridEntry(i).mMatchKey == tKey ? 1 : 0;
        EXPECT_EQ(tMatches, (tKey & 16) ? 1 : 0) << tKey;
    }
    // Entry 1 (key 17) has walls at the centre and the north-west only.
    const WallGrid& rEntry = tGenerator.GetWallGridEntry(1);
    EXPECT_TRUE(rEntry.mPattern[0][0]);
    EXPECT_TRUE(rEntry.mPattern[1][1]);
    // The first index is the column and the second the row, so [1][0] is north.
    EXPECT_FALSE(rEntry.mPattern[1][0]);
    // A fresh table has patterns and keys but no pieces; those arrive through
    // SetWallGridProperties.
    EXPECT_EQ(rEntry.rBasePiece, nullptr);
}

TEST(GeneratorTextures, FastMatchKeysFollowTheCompassBits)
{
    struct Case
    {
        int mDx;
        int mDy;
        int mBit;
    };
    const Case cxCases[] = {
        { -1, -1, 0 }, { 0, -1, 1 }, { 1, -1, 2 }, { -1, 0, 3 }, { 0, 0, 4 },
        { 1, 0, 5 }, { -1, 1, 6 }, { 0, 1, 7 }, { 1, 1, 8 },
    };
    for (const Case& rCase : cxCases) {
        bool tPattern[3][3] = {};
        // Adding 1 turns offsets of -1 to 1 into indices 0 to 2. With a single wall set, the key
        // must be a single bit: east (1, 0) gives 1 << 5 = 32.
        tPattern[rCase.mDx + 1][rCase.mDy + 1] = true;
        EXPECT_EQ(WallGrid::BuildFastMatch(tPattern), 1 << rCase.mBit);
    }
    WallGrid tGrid;
    tGrid.mMatchKey = 99;
    tGrid.Initialize();
    // Initialize fills the pattern with walls, which makes the key 1 + 2 + ... + 256 = 511, but it
    // does not touch the stored key.
    EXPECT_EQ(tGrid.mMatchKey, 99);
    EXPECT_EQ(WallGrid::BuildFastMatch(tGrid.mPattern), 511);
}

TEST(GeneratorTextures, WallGridPropertiesForceTheCentreAndKeepOutOfRangePieces)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    BirchBitmap tMap;
    ktest::ApplyTextureLayout(tGenerator, tMap);
    // Walls north and south, centre given as open: the key still has the centre bit.
    const bool cxPattern[3][3] = { { false, false, false }, { true, false, true }, { false, false, false } };
    tGenerator.SetWallGridProperties(cxPattern, 1, 3, 2);
    // North is 2, south is 128 and the forced centre is 16, so the key is 146. The entry is
    // changed in place, so this pointer also shows the later calls.
    const WallGrid* rEntry = tGenerator.FindWallGrid(2 | 16 | 128);
    ASSERT_NE(rEntry, nullptr);
    const ALGTextureData& rData = tGenerator.GetTextureData();
    EXPECT_EQ(rEntry->rBasePiece, &rData.mWallBase);
    EXPECT_EQ(rEntry->rOverlayPiece, &rData.mOverlays[3]);
    EXPECT_EQ(rEntry->rBlackoutPiece, &rData.mBlackouts[2]);

    // Only the pieces whose argument is in range change; base 0 does not clear.
    tGenerator.SetWallGridProperties(cxPattern, 0, 13, 8);
    EXPECT_EQ(rEntry->rBasePiece, &rData.mWallBase);
    EXPECT_EQ(rEntry->rOverlayPiece, &rData.mOverlays[13]);
    EXPECT_EQ(rEntry->rBlackoutPiece, &rData.mBlackouts[2]);
    tGenerator.SetWallGridProperties(cxPattern, 2, 14, -1);
    EXPECT_EQ(rEntry->rOverlayPiece, &rData.mOverlays[13]);
    EXPECT_EQ(rEntry->rBlackoutPiece, &rData.mBlackouts[2]);
}

TEST(GeneratorTextures, SettersPlaceTheirCellsInsetOrWhole)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    // Before a texture map: pixel setters do nothing, cell setters make empty cells.
    tGenerator.AllocateFloors(2);
    // Pixel positions need the map's size to become fractions, so without a map the variant stays
    // unplaced.
    tGenerator.SetFloorUV(0, 16.0f, 16.0f);
    tGenerator.SetPatternPosition(32.0f, 32.0f);
    tGenerator.SetTreasurePosition(3.0f, 4.0f);
    const ALGTextureData& rData = tGenerator.GetTextureData();
    EXPECT_FALSE(rData.mIsFloorPlaced[0]);
    EXPECT_FLOAT_EQ(rData.mWallBase.mRgt, 1.0f);
    // The cell size is still 0 here, so any cell position multiplies out to an empty rectangle.
    EXPECT_FLOAT_EQ(rData.mTreasure.GetWidth(), 0.0f);
    EXPECT_FLOAT_EQ(rData.mCellW, 0.0f);

    BirchBitmap tMap;
    // The map is twice as wide as high, 12 x 6 cells, so a mix-up of the two directions would
    // change the results.
    tMap.SetSizes(192, 96);
    tGenerator.UseTextureMap(&tMap);
    EXPECT_FLOAT_EQ(rData.mCellW, 1.0f / 12.0f);
    EXPECT_FLOAT_EQ(rData.mCellH, 1.0f / 6.0f);

    // Floor (x, y) .. (x + 15, y + 15) in pixels.
    tGenerator.SetFloorUV(1, 32.0f, 48.0f);
    EXPECT_FLOAT_EQ(rData.mFloors[1].mLft, 32.0f / 192.0f);
    EXPECT_FLOAT_EQ(rData.mFloors[1].mTop, 0.5f);
    EXPECT_FLOAT_EQ(rData.mFloors[1].mRgt, 47.0f / 192.0f);
    EXPECT_FLOAT_EQ(rData.mFloors[1].mBot, 63.0f / 96.0f);
    EXPECT_TRUE(rData.mIsFloorPlaced[1]);
    // Only variants 0 and 1 were allocated; a number outside that range is dropped and does not
    // enlarge the list.
    tGenerator.SetFloorUV(2, 0.0f, 0.0f);
    tGenerator.SetFloorUV(-1, 0.0f, 0.0f);
    EXPECT_EQ(rData.mFloorsTotal, 2);

    // The wall base sits at cell (1, 1) of the pattern block, inset by 1/32 cell.
    tGenerator.SetPatternPosition(48.0f, 0.0f);
    EXPECT_FLOAT_EQ(rData.mPatternU, 0.25f);
    // 48 / 192 puts the block at 0.25. One cell adds 1 / 12, and the inset is 1 / 32 of that, or 1
    // / 384. In the other direction a cell is 1 / 6, so its inset is 1 / 192.
    EXPECT_FLOAT_EQ(rData.mWallBase.mLft, 0.25f + 1.0f / 12.0f + 1.0f / 384.0f);
    EXPECT_FLOAT_EQ(rData.mWallBase.mTop, 1.0f / 6.0f + 1.0f / 192.0f);
    EXPECT_FLOAT_EQ(rData.mWallBase.mRgt, 0.25f + 2.0f / 12.0f - 1.0f / 384.0f);
    // Overlay 6 at (0, 3).
    EXPECT_FLOAT_EQ(rData.mOverlays[6].mTop, 0.5f + 1.0f / 192.0f);
    EXPECT_FLOAT_EQ(rData.mOverlays[6].mLft, 0.25f + 1.0f / 384.0f);

    // Ladders, edges, treasure and enemies are whole cells.
    tGenerator.SetLadderPosition(2.0f, 1.0f, 5.0f, 0.0f);
    // The exit ladder starts at row 1 and its pieces run downwards, so piece 2 covers row 3.
    EXPECT_FLOAT_EQ(rData.mExitLadder[2].mTop, 3.0f / 6.0f);
    EXPECT_FLOAT_EQ(rData.mExitLadder[2].mBot, 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(rData.mEntranceLadder[0].mLft, 5.0f / 12.0f);
    tGenerator.SetFloorEdgingPosition(6.0f, 2.0f);
    // The bottom right edge lies two columns and two rows from the given corner (6, 2), at (8, 4).
    // The left edge is one row down, in row 3.
    EXPECT_FLOAT_EQ(rData.mEdgeBottomRight.mLft, 8.0f / 12.0f);
    EXPECT_FLOAT_EQ(rData.mEdgeBottomRight.mTop, 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(rData.mEdgeLeft.mTop, 3.0f / 6.0f);
    tGenerator.SetEnemyUV(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(rData.mEnemy[2].mTop, 4.0f / 6.0f);
    // Cliff 18 is cell (5, 2) of its block, inset.
    tGenerator.SetCliffPosition(1.0f, 1.0f);
    // The block starts at (1, 1), so cell (5, 2) of it is column 6, row 3 of the map.
    EXPECT_FLOAT_EQ(rData.mCliffs[18].mLft, 6.0f / 12.0f + 1.0f / 384.0f);
    EXPECT_FLOAT_EQ(rData.mCliffs[18].mTop, 3.0f / 6.0f + 1.0f / 192.0f);
    tGenerator.SetBlackoutPosition(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(rData.mBlackouts[7].mLft, 4.0f / 12.0f + 1.0f / 384.0f);
}

TEST(GeneratorTextures, SettersRefuseNumbersNoTextureMapCanHold)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    BirchBitmap tMap;
    ktest::ApplyTextureLayout(tGenerator, tMap);
    // This must be a copy: a reference would follow the setters and compare the data with itself.
    const ALGTextureData tBefore = tGenerator.GetTextureData();
    // The last two are finite: 1.0e30 is beyond any int, and -70000 would fit one but is refused
    // as well.
    const float cxBad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1.0e30f, -70000.0f };
    for (const float tBad : cxBad) {
        SCOPED_TRACE(tBad);
        // Most calls pair the bad number with a usable one, now in the first place and now in the
        // second, so a single bad coordinate has to be caught in either position.
        tGenerator.SetFloorUV(0, tBad, 0.0f);
        tGenerator.SetPatternPosition(0.0f, tBad);
        tGenerator.SetBlackoutPosition(tBad, 1.0f);
        tGenerator.SetCliffPosition(1.0f, tBad);
        tGenerator.SetLadderPosition(1.0f, 1.0f, 1.0f, tBad);
        tGenerator.SetFloorEdgingPosition(tBad, 1.0f);
        tGenerator.SetTreasurePosition(tBad, tBad);
        tGenerator.SetEnemyUV(1.0f, tBad);
        const ALGTextureData& rData = tGenerator.GetTextureData();
        // NaN equals nothing, not even itself, so a NaN that reached the data would fail these
        // comparisons.
        EXPECT_FLOAT_EQ(rData.mFloors[0].mLft, tBefore.mFloors[0].mLft);
        EXPECT_FLOAT_EQ(rData.mWallBase.mTop, tBefore.mWallBase.mTop);
        EXPECT_FLOAT_EQ(rData.mBlackouts[0].mLft, tBefore.mBlackouts[0].mLft);
        EXPECT_FLOAT_EQ(rData.mCliffs[0].mTop, tBefore.mCliffs[0].mTop);
        EXPECT_FLOAT_EQ(rData.mEntranceLadder[0].mTop, tBefore.mEntranceLadder[0].mTop);
        EXPECT_FLOAT_EQ(rData.mEdgeTop.mLft, tBefore.mEdgeTop.mLft);
        EXPECT_FLOAT_EQ(rData.mTreasure.mLft, tBefore.mTreasure.mLft);
        EXPECT_FLOAT_EQ(rData.mEnemy[0].mTop, tBefore.mEnemy[0].mTop);
    }

    struct Case
    {
        int mCount;
        int mExpected;
    };
    // Negative and huge counts end as 0 floors. The closing 1 shows that allocation still works
    // after a refused count.
    const Case cxCounts[] = { { 3, 3 }, { 0, 0 }, { -7, 0 }, { INT32_MIN, 0 }, { INT32_MAX, 0 }, { 1, 1 } };
    for (const Case& rCase : cxCounts) {
        tGenerator.AllocateFloors(rCase.mCount);
        EXPECT_EQ(tGenerator.GetTextureData().mFloorsTotal, rCase.mExpected) << rCase.mCount;
        EXPECT_EQ(static_cast<int>(tGenerator.GetTextureData().mFloors.size()), rCase.mExpected) << rCase.mCount;
    }

    // A texture map without sizes would give infinite cells: it is not taken.
    BirchBitmap tEmpty;
    tGenerator.UseTextureMap(&tEmpty);
    // A refused map leaves the generator with no map at all.
    EXPECT_EQ(tGenerator.GetTextureMap(), nullptr);
}

TEST(GeneratorTextures, SlotsStoreFlippedRectanglesAndIgnoreBadSlots)
{
    ALGTile tTile;
    // The numbers are left, top, right and bottom. Only the vertical pair is flipped, so 0.125 and
    // 0.375 become 0.875 and 0.625.
    tTile.SetUV(4, 0.25f, 0.125f, 0.5f, 0.375f);
    EXPECT_TRUE(tTile.HasPiece(4));
    EXPECT_EQ(tTile.mPieceFlags, 1 << 4);
    EXPECT_FLOAT_EQ(tTile.mSlots[4].mTop, 0.875f);
    EXPECT_FLOAT_EQ(tTile.mSlots[4].mBot, 0.625f);
    EXPECT_FLOAT_EQ(tTile.mSlots[4].mLft, 0.25f);
    // Slot 12 is just past the last one. The unchanged flags show that neither bad slot was
    // recorded.
    tTile.SetUV(12, 0.0f, 0.0f, 1.0f, 1.0f);
    tTile.SetUV(-1, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(tTile.mPieceFlags, 1 << 4);
    tTile.ClearUVs();
    EXPECT_FALSE(tTile.HasPiece(4));
}

// Edges and cliffs on a hand-made 5 x 5 grid in the middle of a 10 x 10 floor of
// walls: '.' floor, '~' pit, '#' wall.
class GeneratorEdgeTest : public ::testing::Test
{
protected:
    void SetUp() override { ktest::ApplyTextureLayout(mGenerator, mMap); }
    // Copies the drawing to tiles (2, 2) to (6, 6) and runs the edging. What lies around it stays
    // wall, so the drawing's outer tiles have neighbours on every side.
    void Lay(const char* const pRows[5])
    {
        mGenerator.SizeMap(10, 10);
        for (int y = 0; y < 5; y++) {
            for (int x = 0; x < 5; x++) {
                ALGTile* rTile = mGenerator.GetTile(x + 2, y + 2);
                // A pit is blocked just as a wall is; only the pit flag tells them apart.
                rTile->mBlocked = pRows[y][x] == '.' ? 0 : 1;
                rTile->mPit = pRows[y][x] == '~' ? 1 : 0;
            }
        }
        mGenerator.EdgeFloors();
    }
    // The centre of the 5 x 5 grid.
    const ALGTile& Centre() { return *mGenerator.GetTile(4, 4); }
    // Finds a cliff piece by its cell in the cliff block, so that the cases can name cells instead
    // of piece numbers. The two lists are read in parallel and need an entry for each piece: cell
    // (4, 1) is found at index 19. A cell that is not listed gives piece 0.
    const TwoDimensionReal& Cliff(int pColumn, int pRow)
    {
        const int cxColumns[] = { 0, 1, 2, 0, 2, 0, 1, 2, 1, 3, 4, 5, 6, 3, 5, 6, 3, 4, 5, 4 };
        const int cxRows[] = { 0, 0, 0, 1, 1, 2, 2, 2, 1, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 1 };
        for (int i = 0; i < ALGTextureData::cxCliffsTotal; i++) {
            if (cxColumns[i] == pColumn && cxRows[i] == pRow) return mGenerator.GetTextureData().mCliffs[i];
        }
        return mGenerator.GetTextureData().mCliffs[0];
    }

    // Members are destroyed in reverse order, so the generator goes before the bitmap it was given
    // and before the scope.
    ktest::GeneratorScope mScope{ true };
    BirchBitmap mMap;
    AdventureLevelGenerator mGenerator;
};

TEST_F(GeneratorEdgeTest, FloorEdgesFollowTheFourSides)
{
    const ALGTextureData& rData = mGenerator.GetTextureData();
    const char* const cxOpen[5] = { ".....", ".....", ".....", ".....", "....." };
    Lay(cxOpen);
    EXPECT_EQ(Centre().mPieceFlags, 0);

    const char* const cxLone[5] = { "#####", "#####", "##.##", "#####", "#####" };
    Lay(cxLone);
    // With all four sides closed, one piece covers north and west in slot 1 and a second covers
    // south and east in slot 2.
    ExpectPiece(Centre(), 1, rData.mEdgeTopLeft);
    ExpectPiece(Centre(), 2, rData.mEdgeBottomRight);

    // Open west and north: no first piece, the second goes to slot 1.
    const char* const cxCorner[5] = { ".....", ".....", "...##", "..###", "#####" };
    Lay(cxCorner);
    ExpectPiece(Centre(), 1, rData.mEdgeBottomRight);
    EXPECT_FALSE(Centre().HasPiece(2));

    // Pit to the north, floor elsewhere: top edge only.
    const char* const cxTop[5] = { ".....", "..~..", ".....", ".....", "....." };
    Lay(cxTop);
    // A pit counts as a closed side for the floor next to it, just as a wall does.
    ExpectPiece(Centre(), 1, rData.mEdgeTop);
    EXPECT_FALSE(Centre().HasPiece(2));

    // Wall to the west and east: left edge then right edge.
    const char* const cxSides[5] = { ".....", ".....", ".#.#.", ".....", "....." };
    Lay(cxSides);
    ExpectPiece(Centre(), 1, rData.mEdgeLeft);
    ExpectPiece(Centre(), 2, rData.mEdgeRight);
}

TEST_F(GeneratorEdgeTest, PitCliffsFollowTheNeighbourTable)
{
    // The centre character of the third row is the tile under test, and the eight around it decide
    // its pieces. With pits to the west and east only, it gets the upper rim (1, 0) in slot 0 and
    // the lower rim (1, 2) in slot 1.
    struct Case
    {
        const char* mName;
        const char* mRows[5];
        // Column and row of the cliff cell in slots 0, 1 and 2; -1: no piece.
        int mSlots[3][2];
    };
    // A pit with pits on all four sides lies on the plain pit floor, its corner rims over it.
    const Case cxCases[] = {
        { "lone pit", { ".....", ".....", "..~..", ".....", "....." }, { { 1, 1 }, { -1, -1 }, { -1, -1 } } },
        { "all eight pits", { ".....", ".~~~.", ".~~~.", ".~~~.", "....." }, { { 4, 1 }, { -1, -1 }, { -1, -1 } } },
        { "pit to the south only", { ".....", ".....", "..~..", "..~..", "....." }, { { 4, 0 }, { -1, -1 }, { -1, -1 } } },
        { "west and east", { ".....", ".....", ".~~~.", ".....", "....." }, { { 1, 0 }, { 1, 2 }, { -1, -1 } } },
        { "north and south", { ".....", "..~..", "..~..", "..~..", "....." }, { { 0, 1 }, { 2, 1 }, { -1, -1 } } },
        { "open south, both north corners open", { ".....", "..~..", ".~~~.", ".....", "....." }, { { 1, 2 }, { 6, 0 }, { -1, -1 } } },
        { "open south, north-west pit", { ".....", ".~~..", ".~~~.", ".....", "....." }, { { 1, 2 }, { 3, 2 }, { -1, -1 } } },
        { "open east, north-west open", { ".....", "..~..", ".~~..", "..~..", "....." }, { { 2, 1 }, { 5, 2 }, { -1, -1 } } },
        { "open west and south, north-east open", { ".....", "..~..", "..~~.", ".....", "....." }, { { 0, 2 }, { 3, 2 }, { -1, -1 } } },
        { "four sides, only north-east open", { ".....", ".~~..", ".~~~.", ".~~~.", "....." }, { { 4, 1 }, { 3, 2 }, { -1, -1 } } },
        { "four sides, all corners open", { ".....", "..~..", ".~~~.", "..~..", "....." }, { { 4, 1 }, { 6, 0 }, { 6, 1 } } },
        { "four sides, south-east open", { ".....", ".~~~.", ".~~~.", ".~~..", "....." }, { { 4, 1 }, { 3, 0 }, { -1, -1 } } },
        { "four sides, north-east and south-west open", { ".....", ".~~..", ".~~~.", "..~~.", "....." }, { { 4, 1 }, { 3, 2 }, { 5, 0 } } },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        // One generator serves all the cases, so a piece left over from the previous drawing would
        // show up here.
        Lay(rCase.mRows);
        const ALGTile& rTile = Centre();
        for (int tSlot = 0; tSlot < 3; tSlot++) {
            SCOPED_TRACE("slot " + std::to_string(tSlot));
            // A negative column means that the slot must be empty, so surplus pieces fail as well
            // as wrong ones.
            if (rCase.mSlots[tSlot][0] < 0) {
                EXPECT_FALSE(rTile.HasPiece(tSlot));
            } else {
                ExpectPiece(rTile, tSlot, Cliff(rCase.mSlots[tSlot][0], rCase.mSlots[tSlot][1]));
            }
        }
    }
}

TEST(GeneratorTextures, BuildTexturesDressesAWholeFloor)
{
    ktest::GeneratorScope tScope;
    BirchBitmap tMap;
    AdventureLevelGenerator tGenerator;
    ktest::ApplyTextureLayout(tGenerator, tMap);
    tGenerator.SetSeed(2024);
    ktest::RunStages(tGenerator, 7);
    ASSERT_EQ(tGenerator.GetStage(), 7);
    const ALGTextureData& rData = tGenerator.GetTextureData();
    const int tWidth = tGenerator.GetWidth();
    const int tHeight = tGenerator.GetHeight();
    for (int x = 0; x < tWidth; x++) {
        for (int y = 0; y < tHeight; y++) {
            const ALGTile& rTile = *tGenerator.GetTile(x, y);
            // Border tiles lack neighbours on at least one side and must stay without pieces.
            const bool tIsBorder = x == 0 || y == 0 || x == tWidth - 1 || y == tHeight - 1;
            if (tIsBorder) {
                EXPECT_EQ(rTile.mPieceFlags, 0) << x << "," << y;
                continue;
            }
            if (rTile.IsFloor()) {
                EXPECT_TRUE(rTile.HasPiece(0)) << x << "," << y;
            }
            // Only the all-walls pattern has pieces in this layout.
            if (rTile.IsWall()) {
                // Includes the tile itself and its eight neighbours. Border tiles were skipped
                // above, so all nine lie on the map.
                bool tAllWalls = true;
                for (int dx = -1; dx <= 1; dx++) {
                    for (int dy = -1; dy <= 1; dy++) tAllWalls = tAllWalls && tGenerator.IsWallTile(x + dx, y + dy);
                }
                EXPECT_EQ(rTile.HasPiece(3), tAllWalls) << x << "," << y;
                EXPECT_EQ(rTile.HasPiece(7), tAllWalls) << x << "," << y;
                EXPECT_FALSE(rTile.HasPiece(5)) << x << "," << y;
            }
            // These three are equalities, so a marker piece without its cause fails as surely as a
            // missing one.
            EXPECT_EQ(rTile.HasPiece(8), rTile.mHasTreasure);
            EXPECT_EQ(rTile.HasPiece(9), rTile.HasAnySpawn());
            EXPECT_EQ(rTile.HasPiece(11), rTile.IsOnAnyPath());
        }
    }
    const int tEntranceX = tGenerator.GetEntranceX();
    const int tEntranceY = tGenerator.GetEntranceY();
    const ALGTile& rAbove = *tGenerator.GetTile(tEntranceX, tEntranceY - 1);
    // Both entrance ladder pieces go on the tile above the entrance, in two different slots, so
    // neither replaces the other.
    ExpectPiece(rAbove, 4, rData.mEntranceLadder[1]);
    ExpectPiece(rAbove, 6, rData.mEntranceLadder[0]);
    // The exit ladder runs down three tiles: its first piece lies on the exit's floor tile and the
    // other two on the pit tiles below. The floor tile uses slot 3, the pit tiles slot 1.
    ExpectPiece(*tGenerator.GetTile(tGenerator.GetExitX(), tGenerator.GetExitY()), 3, rData.mExitLadder[0]);
    ExpectPiece(*tGenerator.GetTile(tGenerator.GetExitX(), tGenerator.GetExitY() + 1), 1, rData.mExitLadder[1]);
    ExpectPiece(*tGenerator.GetTile(tGenerator.GetExitX(), tGenerator.GetExitY() + 2), 1, rData.mExitLadder[2]);

    // Rerunning after a layout change reassigns every piece.
    bool tAllWalls[3][3] = { { true, true, true }, { true, true, true }, { true, true, true } };
    tGenerator.SetWallGridProperties(tAllWalls, 1, 4, -1);
    // Stage 7 may be run again on a finished floor, and the stage number stays where it is.
    tGenerator.BuildTextures();
    EXPECT_EQ(tGenerator.GetStage(), 7);
}

TEST(GeneratorTextures, StageSevenNeedsAMapAndAPlacedVariant)
{
    ktest::GeneratorScope tScope(true);
    BirchBitmap tMap;
    AdventureLevelGenerator tGenerator;
    ktest::RunStages(tGenerator, 6);
    ASSERT_EQ(tGenerator.GetStage(), 6);
    // The first six stages work without a texture map. Stage 7 refuses to run but leaves the floor
    // usable, as the later call on the same generator shows.
    tGenerator.BuildTextures();
    EXPECT_EQ(tGenerator.GetStage(), 6);

    // A variant that was allocated but never positioned gives no floor piece.
    tMap.SetSizes(192, 192);
    tGenerator.UseTextureMap(&tMap);
    tGenerator.AllocateFloors(1);
    tGenerator.BuildTextures();
    EXPECT_EQ(tGenerator.GetStage(), 7);
    // The stage still completes. The next check confirms that (8, 8) is floor, so the piece is
    // missing because the only variant has no position.
    EXPECT_FALSE(tGenerator.GetTile(8, 8)->HasPiece(0));
    EXPECT_TRUE(tGenerator.IsFloorTile(8, 8));
}

} // namespace
