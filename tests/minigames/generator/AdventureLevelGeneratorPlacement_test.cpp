// Stages 4 to 6: the exits, treasure and enemies of the floor worked out by hand,
// a floor on which every exit attempt fails, the invariants of many seeds, and
// the path search on a tiny grid.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "GeneratorFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(GeneratorPlacement, NoiseDisabledFloorGetsItsLaddersAndNoTreasureOrEnemies)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    ktest::RunStages(tGenerator, 4);
    ASSERT_EQ(tGenerator.GetStage(), 4);
    // Column 6 is the first with floor; its first floor tile from row 2 is row 6.
    EXPECT_EQ(tGenerator.GetEntranceX(), 6);
    EXPECT_EQ(tGenerator.GetEntranceY(), 6);
    EXPECT_TRUE(tGenerator.GetTile(6, 6)->mIsEntrance);
    EXPECT_TRUE(tGenerator.GetTile(5, 5)->mBlocked);
    EXPECT_TRUE(tGenerator.GetTile(7, 5)->mBlocked);
    // No pit within 3 of the entrance: (4, 6) is 2 away, (3, 6) 3 away.
    EXPECT_EQ(tGenerator.GetTile(4, 6)->mPit, 0);
    EXPECT_EQ(tGenerator.GetTile(3, 6)->mPit, 1);
    // The flood from the entrance reaches range 9 at (10, 10), so candidates need
    // range 6; the first in the scan is (7, 10), below the floor tile (7, 9).
    EXPECT_TRUE(tGenerator.GetTile(7, 10)->mIsExit);
    EXPECT_EQ(tGenerator.GetExitX(), 7);
    EXPECT_EQ(tGenerator.GetExitY(), 9);
    for (int x = 6; x <= 8; x++) {
        for (int y = 10; y <= 12; y++) EXPECT_TRUE(tGenerator.IsPitTile(x, y)) << x << "," << y;
    }
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.mEntranceX, 6);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.mEntranceY, 6);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.mExitX, 7);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.mExitY, 9);

    // Nothing on the small square lies more than 16 from the main path.
    tGenerator.PlaceTreasure();
    EXPECT_EQ(tGenerator.GetStage(), 5);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.GetTreasureCount(), 0);

    // Every roll of 0 picks room 0 for both spawn and target, so no attempt places one.
    tGenerator.PlaceEnemies();
    EXPECT_EQ(tGenerator.GetStage(), 6);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.GetSpawnCount(), 0);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.GetPathCount(), 0);
    EXPECT_EQ(tGenerator.GetRoom(0)->mEnemyWeight, 100);
}

TEST(GeneratorPlacement, ExitAttemptsGiveUpWhenEveryCandidateIsUnusable)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    ktest::RunStages(tGenerator, 3);
    ASSERT_EQ(tGenerator.GetStage(), 3);
    // Tunnels dug everywhere under the square: every 3 x 3 exit pit would touch one.
    for (int x = 0; x < tGenerator.GetWidth(); x++) {
        for (int y = 11; y < tGenerator.GetHeight(); y++) tGenerator.GetTile(x, y)->mIsDug = true;
    }
    const std::string tBefore = ktest::DrawFloor(tGenerator);
    tGenerator.PlaceExits();
    EXPECT_EQ(tGenerator.GetStage(), 3);
    EXPECT_EQ(tGenerator.GetExitX(), 0);
    EXPECT_EQ(tGenerator.GetExitY(), 0);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.mEntranceX, 0);
    for (int x = 0; x < tGenerator.GetWidth(); x++) {
        for (int y = 0; y < tGenerator.GetHeight(); y++) EXPECT_FALSE(tGenerator.GetTile(x, y)->mIsExit);
    }
    // Later stages then do nothing.
    tGenerator.PlaceTreasure();
    tGenerator.PlaceEnemies();
    EXPECT_EQ(tGenerator.GetStage(), 3);
    EXPECT_NE(ktest::DrawFloor(tGenerator), tBefore); // the entrance was marked
}

TEST(GeneratorPlacement, AnExitPitThatCutsOffARoomIsUndoneCompletely)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    ktest::RunStages(tGenerator, 3);
    ASSERT_EQ(tGenerator.GetRoomCount(), 12);
    // A short row at the top, a corridor down column 6 and a stub along row 20 to
    // room 1. The first candidate is (6, 19); its pit covers (6, 20) and (7, 20) and
    // so cuts room 1 off, every time the same pick comes round.
    for (int x = 0; x < 41; x++) {
        for (int y = 0; y < 41; y++) {
            ALGTile* rTile = tGenerator.GetTile(x, y);
            rTile->mBlocked = 1;
            rTile->mPit = 0;
        }
    }
    for (int x = 6; x <= 10; x++) tGenerator.GetTile(x, 6)->mBlocked = 0;
    for (int y = 6; y <= 20; y++) tGenerator.GetTile(6, y)->mBlocked = 0;
    tGenerator.GetTile(7, 20)->mBlocked = 0;
    tGenerator.GetTile(8, 20)->mBlocked = 0;
    tGenerator.GetTile(7, 20)->mPit = 1;
    for (int i = 0; i < 12; i++) {
        ALGRoom* rRoom = tGenerator.GetRoom(i);
        rRoom->mX1 = i == 1 ? 8 : 6;
        rRoom->mY1 = i == 1 ? 20 : 6;
    }
    const std::string tBefore = ktest::DrawFloor(tGenerator);

    tGenerator.PlaceExits();
    EXPECT_EQ(tGenerator.GetStage(), 3);
    EXPECT_EQ(tGenerator.GetExitX(), 0);
    EXPECT_EQ(tGenerator.GetExitY(), 0);
    // Every tile of the 3 x 3 pit is back as it was, the pit flag of (7, 20) included.
    for (int x = 5; x <= 7; x++) {
        for (int y = 19; y <= 21; y++) {
            const ALGTile* rTile = tGenerator.GetTile(x, y);
            EXPECT_FALSE(rTile->mIsExit) << x << "," << y;
            EXPECT_EQ(rTile->mBlocked, (x == 6 && y <= 20) || (x == 7 && y == 20) ? 0 : 1) << x << "," << y;
            EXPECT_EQ(rTile->mPit, x == 7 && y == 20 ? 1 : 0) << x << "," << y;
        }
    }
    // Only the entrance was marked.
    std::string tExpected = tBefore;
    tExpected[static_cast<size_t>(6 * 42 + 6)] = 'E';
    EXPECT_EQ(ktest::DrawFloor(tGenerator), tExpected);
}

TEST(GeneratorPlacement, CandidatesOutsideTheChosenAreaGiveNoExitAndNoStageFour)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    ktest::RunStages(tGenerator, 3);
    ASSERT_EQ(tGenerator.GetHeight(), 41);
    // All wall, then a short row at the top and a corridor down column 6 into the
    // border, with a stub along row 38. Every exit candidate lies in row 38: counted,
    // but below the rows attempts choose from.
    for (int x = 0; x < 41; x++) {
        for (int y = 0; y < 41; y++) {
            ALGTile* rTile = tGenerator.GetTile(x, y);
            rTile->mBlocked = 1;
            rTile->mPit = 0;
        }
    }
    for (int x = 6; x <= 10; x++) tGenerator.GetTile(x, 6)->mBlocked = 0;
    for (int y = 6; y <= 39; y++) tGenerator.GetTile(6, y)->mBlocked = 0;
    tGenerator.GetTile(7, 38)->mBlocked = 0;
    tGenerator.GetTile(8, 38)->mBlocked = 0;

    tGenerator.PlaceExits();
    EXPECT_TRUE(tGenerator.GetTile(6, 6)->mIsEntrance);
    EXPECT_EQ(tGenerator.GetStage(), 3);
    EXPECT_EQ(tGenerator.GetExitX(), 0);
    EXPECT_EQ(tGenerator.GetExitY(), 0);
    EXPECT_EQ(AdventureLevelGenerator::xScriptData.mEntranceX, 0);
    tGenerator.PlaceTreasure();
    EXPECT_EQ(tGenerator.GetStage(), 3);
}

TEST(GeneratorPlacement, NarrowFloorsAndTooFewCandidatesStopStageFour)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    ktest::RunStages(tGenerator, 3);
    // Close every column but 7 .. 9: the floor spans only three columns.
    for (int x = 0; x < tGenerator.GetWidth(); x++) {
        for (int y = 0; y < tGenerator.GetHeight(); y++) {
            if (x < 7 || x > 9) tGenerator.GetTile(x, y)->mBlocked = 1;
        }
    }
    tGenerator.PlaceExits();
    EXPECT_EQ(tGenerator.GetStage(), 3);
    EXPECT_FALSE(tGenerator.GetTile(7, 6)->mIsEntrance);
}

// Walks a patrol path: adjacent floor steps from the spawn to the target.
void ExpectWalkable(const AdventureLevelGenerator& pGenerator, const ALGEnemyPath& pPath, int pEnemy)
{
    for (int i = 0; i < pPath.GetLength(); i++) {
        const int tX = pPath.mXs[static_cast<size_t>(i)];
        const int tY = pPath.mYs[static_cast<size_t>(i)];
        ASSERT_TRUE(pGenerator.IsFloorTile(tX, tY)) << "step " << i;
        const char* tLabel = pGenerator.GetTile(tX, tY)->mPathLabel[pEnemy];
        EXPECT_EQ(tLabel[0], static_cast<char>('A' + pEnemy));
        if (i == 0) continue;
        const int tStep = abs(tX - pPath.mXs[static_cast<size_t>(i - 1)]) + abs(tY - pPath.mYs[static_cast<size_t>(i - 1)]);
        EXPECT_EQ(tStep, 1) << "step " << i;
    }
}

TEST(GeneratorPlacement, ManySeedsKeepTheirPlacementRules)
{
    ktest::GeneratorScope tScope;
    int tFloorsWithTreasure = 0;
    int tFloorsPlaced = 0;
    for (int tSeed = 1; tSeed <= 40; tSeed++) {
        SCOPED_TRACE(tSeed);
        AdventureLevelGenerator tGenerator;
        tGenerator.SetSeed(tSeed * 104729);
        ktest::RunStages(tGenerator, 6);
        if (tGenerator.GetStage() != 6) {
            // Stage 4 may refuse a floor; nothing after it runs then.
            EXPECT_EQ(tGenerator.GetStage(), 3);
            continue;
        }
        tFloorsPlaced++;
        const ALGScriptData& rData = AdventureLevelGenerator::xScriptData;

        // Every room reached from the entrance, exit pit in place.
        tGenerator.MarkTilesByRange(rData.mEntranceX, rData.mEntranceY, false);
        EXPECT_FALSE(tGenerator.AreAnyTilesDisconnected());
        EXPECT_TRUE(tGenerator.GetTile(rData.mEntranceX, rData.mEntranceY)->mIsEntrance);
        EXPECT_TRUE(tGenerator.IsFloorTile(rData.mExitX, rData.mExitY));
        EXPECT_TRUE(tGenerator.GetTile(rData.mExitX, rData.mExitY + 1)->mIsExit);
        EXPECT_TRUE(tGenerator.IsPitTile(rData.mExitX, rData.mExitY + 1));
        EXPECT_TRUE(tGenerator.GetTile(rData.mEntranceX - 1, rData.mEntranceY - 1)->mBlocked);
        EXPECT_TRUE(tGenerator.GetTile(rData.mEntranceX + 1, rData.mEntranceY - 1)->mBlocked);

        // Treasure lies on candidate floor tiles, each marked.
        if (rData.GetTreasureCount() > 0) tFloorsWithTreasure++;
        for (int i = 0; i < rData.GetTreasureCount(); i++) {
            const ALGTile* rTile = tGenerator.GetTile(rData.mTreasureX[static_cast<size_t>(i)], rData.mTreasureY[static_cast<size_t>(i)]);
            EXPECT_TRUE(rTile->mHasTreasure);
            EXPECT_TRUE(rTile->mIsTreasureCandidate);
            EXPECT_TRUE(rTile->IsFloor());
        }

        // Enemy count within the room-based range, capped at 25, paths walkable.
        const int tRooms = tGenerator.GetRoomCount();
        EXPECT_LE(rData.GetSpawnCount(), 25);
        EXPECT_LE(rData.GetSpawnCount(), static_cast<int>(static_cast<float>(tRooms) * 1.2f));
        EXPECT_EQ(rData.GetPathCount(), rData.GetSpawnCount());
        for (int e = 0; e < rData.GetSpawnCount(); e++) {
            SCOPED_TRACE(e);
            const ALGTile* rSpawn = tGenerator.GetTile(rData.mSpawnX[static_cast<size_t>(e)], rData.mSpawnY[static_cast<size_t>(e)]);
            ASSERT_NE(rSpawn, nullptr);
            EXPECT_TRUE(rSpawn->mEnemySpawn[e]);
            const ALGEnemyPath& rPath = rData.mPaths[static_cast<size_t>(e)];
            if (rPath.GetLength() == 0) continue;
            EXPECT_EQ(rPath.mXs[0], rData.mSpawnX[static_cast<size_t>(e)]);
            EXPECT_EQ(rPath.mYs[0], rData.mSpawnY[static_cast<size_t>(e)]);
            EXPECT_STREQ(rSpawn->mPathLabel[e] + 1, "00");
            ExpectWalkable(tGenerator, rPath, e);
        }

        // Spawn and target rooms differ, and each halves once per enemy: the halvings
        // add up to two per enemy while no weight has run down to 0.
        int tHalvings = 0;
        bool tAnyExhausted = false;
        for (int r = 0; r < tRooms; r++) {
            int tWeight = 100;
            int tCount = 0;
            while (tWeight > tGenerator.GetRoom(r)->mEnemyWeight) {
                tWeight /= 2;
                tCount++;
            }
            EXPECT_EQ(tWeight, tGenerator.GetRoom(r)->mEnemyWeight);
            tAnyExhausted = tAnyExhausted || tWeight == 0;
            tHalvings += tCount;
        }
        if (!tAnyExhausted) {
            EXPECT_EQ(tHalvings, 2 * rData.GetSpawnCount());
        }
    }
    // The rules must have been exercised, not skipped.
    EXPECT_GE(tFloorsPlaced, 30);
    EXPECT_GE(tFloorsWithTreasure, 5);
}

TEST(GeneratorPlacement, TreasureGoesToTheFarthestPlacesFromTheMainPath)
{
    ktest::GeneratorScope tScope;
    int tChecked = 0;
    for (int tSeed = 1; tSeed <= 40 && tChecked < 5; tSeed++) {
        AdventureLevelGenerator tGenerator;
        tGenerator.SetSeed(tSeed * 104729);
        ktest::RunStages(tGenerator, 5);
        const ALGScriptData& rData = AdventureLevelGenerator::xScriptData;
        if (tGenerator.GetStage() != 5 || rData.GetTreasureCount() == 0) continue;
        SCOPED_TRACE(tSeed);
        tChecked++;
        // The first treasure is the farthest candidate from the main path: walk the
        // path again and compare ranges.
        tGenerator.MarkTilesByRange(rData.mExitX, rData.mExitY, false);
        std::vector<int> tXs;
        std::vector<int> tYs;
        int tX = rData.mEntranceX;
        int tY = rData.mEntranceY;
        for (int i = 0; i < 100000 && (tX != rData.mExitX || tY != rData.mExitY); i++) {
            tXs.push_back(tX);
            tYs.push_back(tY);
            const int tRange = tGenerator.GetTile(tX, tY)->mRange;
            const int tNX[4] = { tX, tX + 1, tX, tX - 1 };
            const int tNY[4] = { tY - 1, tY, tY + 1, tY };
            bool tMoved = false;
            for (int n = 0; n < 4 && !tMoved; n++) {
                if (tGenerator.IsFloorTile(tNX[n], tNY[n]) && tGenerator.GetTile(tNX[n], tNY[n])->mRange <= tRange - 1) {
                    tX = tNX[n];
                    tY = tNY[n];
                    tMoved = true;
                }
            }
            if (!tMoved) break;
        }
        tGenerator.MarkTilesByRange(&tXs, &tYs, false);
        const int tFirstRange = tGenerator.GetTile(rData.mTreasureX[0], rData.mTreasureY[0])->mRange;
        EXPECT_GT(tFirstRange, 16);
        for (int x = 2; x < tGenerator.GetWidth() - 2; x++) {
            for (int y = 2; y < tGenerator.GetHeight() - 2; y++) {
                const ALGTile* rTile = tGenerator.GetTile(x, y);
                if (rTile->IsFloor() && rTile->mIsTreasureCandidate) {
                    EXPECT_LE(rTile->mRange, tFirstRange) << x << "," << y;
                }
            }
        }
    }
    EXPECT_EQ(tChecked, 5);
}

TEST(GeneratorPlacement, PathSearchLabelsItsTilesAndRefusesBadInput)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    tGenerator.SizeMap(10, 10);
    // An L of floor: (2, 2) .. (5, 2), then down to (5, 4).
    for (int x = 2; x <= 5; x++) tGenerator.GetTile(x, 2)->mBlocked = 0;
    tGenerator.GetTile(5, 3)->mBlocked = 0;
    tGenerator.GetTile(5, 4)->mBlocked = 0;

    std::unique_ptr<ALGEnemyPath> tPath = tGenerator.PlacePathsBetween(2, 2, 2, 5, 4);
    ASSERT_NE(tPath, nullptr);
    ASSERT_EQ(tPath->GetLength(), 6);
    const int cxXs[] = { 2, 3, 4, 5, 5, 5 };
    const int cxYs[] = { 2, 2, 2, 2, 3, 4 };
    const char* const cxLabels[] = { "C00", "C02", "C03", "C04", "C05", "C06" };
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(tPath->mXs[static_cast<size_t>(i)], cxXs[i]);
        EXPECT_EQ(tPath->mYs[static_cast<size_t>(i)], cxYs[i]);
        EXPECT_STREQ(tGenerator.GetTile(cxXs[i], cxYs[i])->mPathLabel[2], cxLabels[i]);
    }
    EXPECT_STREQ(tGenerator.GetTile(5, 4)->mPathLabel[0], "");

    // The spawn and the target may be the same tile.
    tPath = tGenerator.PlacePathsBetween(25, 3, 2, 3, 2);
    ASSERT_NE(tPath, nullptr);
    EXPECT_EQ(tPath->GetLength(), 1);
    EXPECT_STREQ(tGenerator.GetTile(3, 2)->mPathLabel[25], "Z00");

    const int tPass = tGenerator.GetFloodPass();
    EXPECT_EQ(tGenerator.PlacePathsBetween(26, 2, 2, 5, 4), nullptr);
    EXPECT_EQ(tGenerator.PlacePathsBetween(-1, 2, 2, 5, 4), nullptr);
    EXPECT_EQ(tGenerator.GetFloodPass(), tPass);
    EXPECT_EQ(tGenerator.PlacePathsBetween(0, -1, 2, 5, 4), nullptr);
    EXPECT_EQ(tGenerator.GetFloodPass(), tPass + 1);
    // A walled-off target: the search runs dry.
    EXPECT_EQ(tGenerator.PlacePathsBetween(0, 2, 2, 8, 8), nullptr);
    EXPECT_STREQ(tGenerator.GetTile(2, 2)->mPathLabel[0], "");
}

TEST(GeneratorPlacement, LocationsNearARoomAreFloorOrMinusOne)
{
    ktest::GeneratorScope tScope(true);
    AdventureLevelGenerator tGenerator;
    tGenerator.SizeMap(12, 12);
    // With every roll 0 the offsets are -5, -5; a start of (6, 6) moves to (1, 1).
    tGenerator.GetTile(1, 1)->mBlocked = 0;
    int tX = 6;
    int tY = 6;
    tGenerator.RollLocationNear(3, tX, tY);
    EXPECT_EQ(tX, 1);
    EXPECT_EQ(tY, 1);

    tX = 2;
    tY = 2;
    tGenerator.PlaceEnemyNear(4, tX, tY);
    EXPECT_EQ(tX, -1);
    EXPECT_EQ(tY, -1);

    tX = 6;
    tY = 6;
    tGenerator.PlaceEnemyNear(4, tX, tY);
    EXPECT_TRUE(tGenerator.GetTile(1, 1)->mEnemySpawn[4]);
    // An enemy number outside 0 .. 25 does nothing at all.
    tX = 6;
    tY = 6;
    tGenerator.PlaceEnemyNear(26, tX, tY);
    EXPECT_EQ(tX, 6);
    tGenerator.PlaceEnemyNear(-1, tX, tY);
    EXPECT_EQ(tY, 6);
}

} // namespace
