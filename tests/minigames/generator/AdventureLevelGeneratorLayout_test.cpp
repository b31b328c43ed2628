// Stages 1 to 3 and the generator object: the floor worked out by hand with the
// noise disabled, golden fingerprints of three seeds after every stage, the same
// seed giving the same floor, stage order, the seed draw, grid sizes and the
// connectivity every tunnelled floor must have.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "GeneratorFixture.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Without noise every random choice falls to a fixed value, so seed 77 plays no part in the
// expected numbers. The 41 x 41 size and the room position of 8 serve as a reference that needs no
// golden data.
TEST(GeneratorLayout, NoiseDisabledFloorIsTheDegenerateOneWorkedOutByHand)
{
    // The scope comes before the generator because the noise source is already settled when the
    // constructor returns, as the null check below shows. Being declared first, it is also
    // destroyed last.
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    EXPECT_EQ(tGenerator.GetNoiseSource(), nullptr);
    tGenerator.SetSeed(77);
    tGenerator.GenerateSizes();
    EXPECT_EQ(tGenerator.GetStage(), 1);
    EXPECT_EQ(tGenerator.GetWidth(), 41);
    EXPECT_EQ(tGenerator.GetHeight(), 41);
    EXPECT_EQ(AdventureLevelGenerator::xLastSeed, 77);

    tGenerator.GenerateBaseLayout();
    ASSERT_EQ(tGenerator.GetRoomCount(), 12);
    for (int i = 0; i < 12; i++) {
        const ALGRoom* rRoom = tGenerator.GetRoom(i);
        EXPECT_EQ(rRoom->mX1, 8);
        EXPECT_EQ(rRoom->mY1, 8);
        EXPECT_EQ(rRoom->mX2, 8);
        EXPECT_EQ(rRoom->mY2, 8);
        EXPECT_FLOAT_EQ(rRoom->mRadius, 3.0f);
    }
    // The twelve rooms overlap in one disc of radius 3: the 5 x 5 square at 6..10.
    // Every other tile is a blocked pit, the border included.
    int tFloors = 0;
    for (int x = 0; x < 41; x++) {
        for (int y = 0; y < 41; y++) {
            const ALGTile* rTile = tGenerator.GetTile(x, y);
            // The disc test is strict. The corner (6, 6) lies sqrt(8), about 2.83, from the centre
            // (8, 8) and is open, while (5, 8) lies exactly 3 away and stays closed. That turns a
            // radius of 3 into a full 5 x 5 square.
            const bool tInDisc = x >= 6 && x <= 10 && y >= 6 && y <= 10;
            EXPECT_EQ(rTile->IsFloor(), tInDisc) << x << "," << y;
            // The pit flag is set on the opened tiles as well, so a tile's class cannot be read
            // from mPit alone: an unblocked tile counts as floor whatever the flag says.
            EXPECT_EQ(rTile->mPit, 1) << x << "," << y;
            if (rTile->IsFloor()) tFloors++;
        }
    }
    EXPECT_EQ(tFloors, 25);

    // One reachable pit field: nothing is closed off and nothing is dug.
    tGenerator.GenerateTunnels();
    EXPECT_EQ(tGenerator.GetStage(), 3);
    // Opposite corners are sampled because they are the pits farthest from the disc or the map's
    // middle. They survive since pits link them to the walkable area without a break.
    EXPECT_TRUE(tGenerator.IsPitTile(0, 0));
    EXPECT_TRUE(tGenerator.IsPitTile(40, 40));
    EXPECT_FALSE(tGenerator.GetTile(8, 4)->mIsDug);
}

TEST(GeneratorLayout, StagesRunOnlyInOrder)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    // Each call here finds the generator at stage 0 and must return without touching it. The width
    // of 0 shows that no later stage sizes a grid by itself.
    tGenerator.GenerateBaseLayout();
    tGenerator.GenerateTunnels();
    tGenerator.PlaceExits();
    tGenerator.BuildTextures();
    EXPECT_EQ(tGenerator.GetStage(), 0);
    EXPECT_EQ(tGenerator.GetWidth(), 0);

    tGenerator.SetSeed(5);
    tGenerator.GenerateSizes();
    // Skipping stage 2 is refused even though a grid now exists: the stage stays 1 and no rooms
    // appear.
    tGenerator.GenerateTunnels();
    EXPECT_EQ(tGenerator.GetStage(), 1);
    EXPECT_EQ(tGenerator.GetRoomCount(), 0);
    // Stage 1 twice changes nothing.
    tGenerator.GenerateSizes();
    EXPECT_EQ(tGenerator.GetStage(), 1);
    tGenerator.GenerateBaseLayout();
    EXPECT_EQ(tGenerator.GetStage(), 2);
}

TEST(GeneratorLayout, SeedZeroDrawsOneFromRandAndReportsIt)
{
    ktest::GeneratorScope tScope;
    // The sequence is seeded twice so that the generator's draw is the same first value as
    // tExpected. Any extra rand() call in the constructor, or in stage 1 before the draw, would
    // shift the sequence and fail the test.
    srand(4242);
    const int tExpected = rand();
    srand(4242);
    AdventureLevelGenerator tGenerator;
    tGenerator.GenerateSizes();
    EXPECT_EQ(tGenerator.GetSeed(), tExpected);
    EXPECT_EQ(AdventureLevelGenerator::xLastSeed, tExpected);
    EXPECT_EQ(KestrelPerlin::xgStatic.GetSeed(), static_cast<uint32_t>(tExpected));
    EXPECT_TRUE(KestrelPerlin::xgStatic.IsBooted());
}

// Fingerprints after every stage, worked out once and kept (the floors were looked
// over as character maps): a change to any rule or roll of the stages changes them.
struct GoldenFloor
{
    int mSeed;
    int mWidth;
    int mHeight;
    int mRooms;
    // Indexed by stage minus one: entry 0 is the floor after GenerateSizes, entry 6 the one after
    // BuildTextures.
    uint32_t mAfterStage[7];
};

const GoldenFloor cxGoldenFloors[] = {
    { 1, 57, 78, 19, { 3442481332u, 3423338524u, 658691520u, 3015909130u, 3965463327u, 2033613207u, 799387141u } },
    { 2024, 76, 74, 19, { 1868077104u, 2152550185u, 1527185568u, 3425316341u, 1315820526u, 522382187u, 1643308350u } },
    { -917, 69, 64, 16, { 3058467568u, 3959624800u, 346217755u, 1788935569u, 4151314762u, 1701739578u, 1820810499u } },
};

TEST(GeneratorLayout, GoldenFloorsStageByStage)
{
    for (const GoldenFloor& rGolden : cxGoldenFloors) {
        SCOPED_TRACE(rGolden.mSeed);
        ktest::GeneratorScope tScope;
        BirchBitmap tMap;
        AdventureLevelGenerator tGenerator;
        // The generator keeps a pointer to tMap, so the bitmap is declared first and outlives both
        // generators in this loop.
        ktest::ApplyTextureLayout(tGenerator, tMap);
        tGenerator.SetSeed(rGolden.mSeed);
        for (int tStage = 1; tStage <= 7; tStage++) {
            switch (tStage) {
            case 1: tGenerator.GenerateSizes(); break;
            case 2: tGenerator.GenerateBaseLayout(); break;
            case 3: tGenerator.GenerateTunnels(); break;
            case 4: tGenerator.PlaceExits(); break;
            case 5: tGenerator.PlaceTreasure(); break;
            case 6: tGenerator.PlaceEnemies(); break;
            default: tGenerator.BuildTextures(); break;
            }
            EXPECT_EQ(tGenerator.GetStage(), tStage);
            // Checking after each stage narrows down a change: if the first mismatch is reported
            // after stage 4, the sizes, rooms and tunnels still agree and PlaceExits is where the
            // floors part.
            EXPECT_EQ(ktest::Fingerprint(tGenerator), rGolden.mAfterStage[tStage - 1]) << "after stage " << tStage;
        }
        EXPECT_EQ(tGenerator.GetWidth(), rGolden.mWidth);
        EXPECT_EQ(tGenerator.GetHeight(), rGolden.mHeight);
        EXPECT_EQ(tGenerator.GetRoomCount(), rGolden.mRooms);

        // All seven at once, as the transition to a random floor runs them.
        AdventureLevelGenerator tAtOnce;
        ktest::ApplyTextureLayout(tAtOnce, tMap);
        tAtOnce.SetSeed(rGolden.mSeed);
        ktest::RunStages(tAtOnce, 7);
        EXPECT_EQ(ktest::Fingerprint(tAtOnce), rGolden.mAfterStage[6]);
    }
}

TEST(GeneratorLayout, SameSeedGivesTheSameFloorWhateverRanBefore)
{
    ktest::GeneratorScope tScope;
    std::string tFirst;
    {
        AdventureLevelGenerator tGenerator;
        tGenerator.SetSeed(31337);
        ktest::RunStages(tGenerator, 6);
        ASSERT_EQ(tGenerator.GetStage(), 6);
        tFirst = ktest::DrawFloor(tGenerator);
    }
    // Another seed in between, then the same seed in a generator that was reset.
    AdventureLevelGenerator tOther;
    tOther.SetSeed(99);
    ktest::RunStages(tOther, 6);
    // This guards the final comparison. If the drawing did not depend on the seed, the equality at
    // the end would prove nothing.
    EXPECT_NE(ktest::DrawFloor(tOther), tFirst);
    // Reset also puts the seed back to 0, so SetSeed has to follow it. Otherwise stage 1 would
    // draw a seed from rand().
    tOther.Reset();
    EXPECT_EQ(tOther.GetStage(), 0);
    EXPECT_EQ(tOther.GetWidth(), 0);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.GetSpawnCount(), 0);
    tOther.SetSeed(31337);
    ktest::RunStages(tOther, 6);
    EXPECT_EQ(ktest::DrawFloor(tOther), tFirst);
}

TEST(GeneratorLayout, TunnelledFloorsConnectEveryRoomAndKeepOnlyReachablePits)
{
    ktest::GeneratorScope tScope;
    for (int tSeed = 1; tSeed <= 40; tSeed++) {
        // The multiplier spreads the seeds from 7919 to 316760, and starting at 1 keeps out seed
        // 0, which would make the run depend on rand().
        SCOPED_TRACE(tSeed);
        AdventureLevelGenerator tGenerator;
        tGenerator.SetSeed(tSeed * 7919);
        ktest::RunStages(tGenerator, 3);
        ASSERT_EQ(tGenerator.GetStage(), 3);
        EXPECT_GE(tGenerator.GetWidth(), 41);
        EXPECT_LE(tGenerator.GetWidth(), 90);
        EXPECT_GE(tGenerator.GetHeight(), 41);
        EXPECT_LE(tGenerator.GetHeight(), 90);
        EXPECT_GE(tGenerator.GetRoomCount(), 12);
        EXPECT_LE(tGenerator.GetRoomCount(), 24);

        const ALGRoom* rFirst = tGenerator.GetRoom(0);
        // AreAnyTilesDisconnected judges the rooms by the latest flood, so this flood must come
        // directly before it. Pits are impassable here, which means the rooms have to be joined by
        // floor alone.
        tGenerator.MarkTilesByRange(rFirst->mX1, rFirst->mY1, false);
        EXPECT_FALSE(tGenerator.AreAnyTilesDisconnected());
        // Every pit left touches the walkable area through floor or other pits.
        tGenerator.MarkTilesByRange(rFirst->mX1, rFirst->mY1, true);
        for (int x = 0; x < tGenerator.GetWidth(); x++) {
            for (int y = 0; y < tGenerator.GetHeight(); y++) {
                const ALGTile* rTile = tGenerator.GetTile(x, y);
                if (rTile->IsPit()) {
                    EXPECT_EQ(rTile->mPassMark, tGenerator.GetFloodPass()) << x << "," << y;
                }
                // The border stays closed unless a tunnel opened it.
                const bool tIsBorder = x < 2 || y < 2 || x >= tGenerator.GetWidth() - 2 || y >= tGenerator.GetHeight() - 2;
                if (tIsBorder && rTile->IsFloor()) {
                    EXPECT_TRUE(rTile->mIsDug) << x << "," << y;
                }
            }
        }
    }
}

TEST(GeneratorLayout, DigBetweenUsesAPlusBrushAndMarksOpenedTilesDug)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    tGenerator.SizeMap(12, 12);
    // One tile on the path is opened beforehand with its pit flag set. Digging over it must
    // neither mark it as dug nor clear the flag, which is why (5, 3) is the exception below.
    tGenerator.GetTile(5, 3)->mBlocked = 0;
    tGenerator.GetTile(5, 3)->mPit = 1;
    tGenerator.DigBetween(3, 3, 8, 3);
    // Points 3.0 .. 7.5 along row 3; each opens its tile and the four around it.
    const char* const cxExpected[] = {
        "............",
        "............",
        "...xxxxx....",
        "..xxxxxxx...",
        "...xxxxx....",
        "............",
    };
    for (int y = 0; y < 6; y++) {
        for (int x = 0; x < 12; x++) {
            // The picture is indexed row first, the generator's tiles column first.
            const bool tOpen = cxExpected[y][x] == 'x';
            EXPECT_EQ(tGenerator.IsFloorTile(x, y), tOpen) << x << "," << y;
            EXPECT_EQ(tGenerator.GetTile(x, y)->mIsDug, tOpen && !(x == 5 && y == 3)) << x << "," << y;
        }
    }
    EXPECT_EQ(tGenerator.GetTile(5, 3)->mPit, 1);

    // Equal end points dig nothing; a brush at the edge stays inside the floor.
    tGenerator.DigBetween(9, 9, 9, 9);
    EXPECT_FALSE(tGenerator.IsFloorTile(9, 9));
    // Row 11 is the last of this 12 x 12 grid, so the brush reaches for row 12 and, at x = 0, for
    // column -1. Those arms are dropped while the upper ones still open row 10.
    tGenerator.DigBetween(0, 11, 2, 11);
    EXPECT_TRUE(tGenerator.IsFloorTile(0, 11));
    EXPECT_TRUE(tGenerator.IsFloorTile(1, 10));
}

TEST(GeneratorLayout, SizeMapRefusesSmallAndHugeSides)
{
    ktest::GeneratorScope tScope(true);
    struct Case
    {
        int mWidth;
        int mHeight;
        int mExpectedWidth;
    };
    // The smallest accepted side is 10, and one short side is enough for a refusal. The 100000 x
    // 100000 case has a product of 10^10, too large for a 32-bit int, so a limit tested on a
    // wrapped product could let it through.
    const Case cxCases[] = {
        { 10, 10, 10 }, { 9, 50, 0 }, { 50, 9, 0 }, { -5, 20, 0 }, { 0, 0, 0 },
        { INT_MAX, INT_MAX, 0 }, { INT_MIN, 12, 0 }, { 90, 90, 90 }, { 100000, 100000, 0 },
    };
    // One generator serves all cases on purpose: 9 x 50 follows an accepted 10 x 10, so a refusal
    // must also drop the earlier grid and not leave it in place.
    AdventureLevelGenerator tGenerator;
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::to_string(rCase.mWidth) + " x " + std::to_string(rCase.mHeight));
        tGenerator.SizeMap(rCase.mWidth, rCase.mHeight);
        EXPECT_EQ(tGenerator.GetWidth(), rCase.mExpectedWidth);
        EXPECT_EQ(tGenerator.GetHeight(), rCase.mExpectedWidth == 0 ? 0 : rCase.mHeight);
        EXPECT_EQ(tGenerator.GetTile(0, 0) != nullptr, rCase.mExpectedWidth != 0);
    }
}

TEST(GeneratorLayout, ExtremeSeedsStillGiveReproducibleFloors)
{
    ktest::GeneratorScope tScope;
    // These are both ends of the int range and -1. The xLastSeed check shows that each is used as
    // given; a negative seed is not taken as a request to draw one.
    for (const int tSeed : { INT_MIN, -1, INT_MAX }) {
        SCOPED_TRACE(tSeed);
        AdventureLevelGenerator tFirst;
        tFirst.SetSeed(tSeed);
        ktest::RunStages(tFirst, 3);
        EXPECT_EQ(tFirst.GetStage(), 3);
        EXPECT_EQ(AdventureLevelGenerator::xLastSeed, tSeed);
        AdventureLevelGenerator tSecond;
        tSecond.SetSeed(tSeed);
        ktest::RunStages(tSecond, 3);
        EXPECT_EQ(ktest::DrawFloor(tSecond), ktest::DrawFloor(tFirst));
    }
}

// The script data is static and shared by all generators, and the constructor clears it. Whoever
// needs a floor's placements must read them before making another generator, even if the first one
// is already gone.
TEST(GeneratorLayout, ANewGeneratorStartsWithEmptyScriptData)
{
    ktest::GeneratorScope tScope;
    {
        AdventureLevelGenerator tGenerator;
        tGenerator.SetSeed(1);
        ktest::RunStages(tGenerator, 6);
    }
    // The placements outlive the generator ...
    EXPECT_NE(AdventureLevelGenerator::xScriptData.mEntranceX, 0);
    EXPECT_GT(AdventureLevelGenerator::xScriptData.GetSpawnCount(), 0);
    // ... until the next one is made.
    AdventureLevelGenerator tNext;
    // The flag is true while the counts are still zero, so it does not tell whether anything has
    // been placed.
    EXPECT_TRUE(AdventureLevelGenerator::xIsScriptDataValid);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.mEntranceX, 0);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.GetSpawnCount(), 0);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.GetPathCount(), 0);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.GetTreasureCount(), 0);
}

} // namespace

namespace {

TEST(GeneratorLayout, ResetKeepsTheTextureLayoutAndChoosesTheNoiseAgain)
{
    ktest::GeneratorScope tScope;
    BirchBitmap tMap;
    AdventureLevelGenerator tGenerator;
    ktest::ApplyTextureLayout(tGenerator, tMap);
    tGenerator.SetSeed(8);
    ktest::RunStages(tGenerator, 7);
    ASSERT_EQ(tGenerator.GetStage(), 7);
    ASSERT_NE(tGenerator.GetNoiseSource(), nullptr);

    // The switch is flipped while the generator already holds a noise source, so the null source
    // after Reset can only come from choosing again.
    Global::Shared()->gDisallowPerlinNoise = true;
    tGenerator.Reset();
    EXPECT_EQ(tGenerator.GetStage(), 0);
    EXPECT_EQ(tGenerator.GetSeed(), 0);
    EXPECT_EQ(tGenerator.GetWidth(), 0);
    EXPECT_EQ(tGenerator.GetRoomCount(), 0);
    EXPECT_EQ(tGenerator.GetFloodPass(), 0);
    EXPECT_EQ(tGenerator.GetTile(0, 0), nullptr);
    EXPECT_EQ(tGenerator.GetNoiseSource(), nullptr);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.GetTreasureCount(), 0);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.mExitX, 0);
    // The texture layout survives, so the next floor is dressed the same way.
    EXPECT_EQ(tGenerator.GetTextureMap(), &tMap);
    EXPECT_EQ(tGenerator.GetTextureData().mFloorsTotal, 4);
    // A wall pattern with all nine cells set is looked up as a sample of the surviving layout. Its
    // base piece would be null had Reset cleared the pieces.
    bool tAllWalls[3][3] = { { true, true, true }, { true, true, true }, { true, true, true } };
    EXPECT_NE(tGenerator.FindWallGrid(WallGrid::BuildFastMatch(tAllWalls))->rBasePiece, nullptr);
    // Seed 0 again: stage 1 draws one.
    srand(3);
    ktest::RunStages(tGenerator, 7);
    // A side of 41 is the fixed size of a floor without noise, the same as for seed 77 above, so
    // it holds whatever seed was drawn.
    EXPECT_EQ(tGenerator.GetWidth(), 41);
    EXPECT_EQ(tGenerator.GetStage(), 7);
}

} // namespace
