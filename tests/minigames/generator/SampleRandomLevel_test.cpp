// A generated floor from the sample data, end to end: the meadow's west exit leads to
// "RANDOMLEVEL", the sample generator script makes and dresses the floor, the export
// becomes the active level, the party stands on the entrance, and the floor's
// constructor places a ladder, a chest per treasure and a golem per spawn; the ladder
// climbs back onto the meadow's path, from which the west gap leads down again, and a
// pit faced from its brink says that the way down is a ladder. The screen's corner
// names the floor. The blackout pieces the sample's wall table puts over
// buried walls are plain black.
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatFixtures.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/FieldFrameDisplay.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "core/base/Global.h"
#include "core/base/BirchLinkedList.h"
#include "core/lumps/BirchLumpManager.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "menus/dialogue/WorldDialogue.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "present/images/BirchBitmap.h"
#include "present/images/BirchBitmapPrecache.h"
#include "support/CanvasReadback.h"
#include "support/ValueGuard.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"

#include "GeneratorFixture.h"

#include <array>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <strings.h>
#include <vector>
#include <algorithm>

namespace {

class SampleRandomLevel : public ktest::SampleMapTest
{
protected:
    // The meadow, then its west exit taken, with rand() seeded first: the floor's seed.
    AdventureLevel* EnterFloor(unsigned pSeed, TilemapActor*& rLeader)
    {
        srand(pSeed);
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
        AdventureLevel* rMeadow = AdventureLevel::Fetch();
        if (!rMeadow) return nullptr;
        rLeader = rMeadow->LocatePlayerActor();
        rMeadow->SetTransitionDestination("RANDOMLEVEL", "Nonexistant");
        for (int i = 0; i < 40 && AdventureLevel::Fetch() == rMeadow; i++) Ticks(1);
        Ticks(2);
        AdventureLevel* rFloor = AdventureLevel::Fetch();
        return rFloor != rMeadow ? rFloor : nullptr;
    }
    // Start-up's scripts and fonts, which load the field's art.
    void StartUpQuietly()
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
    }
    // The leader on a tile's top left corner; on the entrance half a tile lower, at the
    // foot of the ladder: against it, the ladder would take the party up to the meadow.
    static void StandOn(TilemapActor* pLeader, int pTileX, int pTileY)
    {
        const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
        const bool tEntrance = pTileX == rPlaced.mEntranceX && pTileY == rPlaced.mEntranceY;
        pLeader->SetPositionByPixel(pTileX * 16.0f, pTileY * 16.0f + (tEntrance ? 8.0f : 0.0f));
    }
    // A floor built by the sample's generator script from a seed, through every stage up
    // to its texture pieces.
    void BuildFloor(int pSeed, AdventureLevelGenerator*& pGenerator)
    {
        {
            ktest::StderrCapture tQuiet;
            mLua->ExecuteLuaFile("Data/Adventure/System/901 Random Level Generator.lua");
        }
        RootLevel* rActive = mMaps->GetActiveLevel();
        ASSERT_TRUE(rActive && rActive->IsOfType(AdventureLevelGenerator::cxTypeCode));
        auto* rGenerator = static_cast<AdventureLevelGenerator*>(rActive);
        rGenerator->SetSeed(pSeed);
        ktest::RunStages(*rGenerator, AdventureLevelGenerator::cxStageTextures);
        ASSERT_EQ(rGenerator->GetStage(), AdventureLevelGenerator::cxStageTextures);
        pGenerator = rGenerator;
    }
    // The floor's golems, by the names their spawns give them.
    std::vector<TilemapActor*> Golems()
    {
        std::vector<TilemapActor*> tGolems;
        for (int i = 0; i < 26; i++) {
            if (TilemapActor* rGolem = Actor(("Random Golem " + std::to_string(i)).c_str())) tGolems.push_back(rGolem);
        }
        return tGolems;
    }
    // No corner of the tile at the top left pixel given clips.
    static bool WholeFloorTile(AdventureLevel* pFloor, float pX, float pY)
    {
        bool tOpen = true;
        for (float tDX : { 0.0f, 15.0f }) {
            for (float tDY : { 0.0f, 15.0f }) tOpen = tOpen && !pFloor->GetClipAt(pX + tDX, pY + tDY, 0.0f);
        }
        return tOpen;
    }
    ktest::GeneratorScope mScope;
};

// Seeds of rand() for floors of different shapes.
const unsigned cxFloorSeeds[] = {1, 2, 3, 5, 7, 11, 13, 42};

TEST_F(SampleRandomLevel, TheMeadowsWestExitLeadsToAWalkableGeneratedFloor)
{
    // The floor's seed comes from rand(): a fixed one gives a floor with treasure.
    srand(7);
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
    AdventureLevel* rMeadow = AdventureLevel::Fetch();
    ASSERT_NE(rMeadow, nullptr);
    EXPECT_TRUE(rMeadow->DoesExitExist("ToDepths"));
    TilemapActor* rLeader = rMeadow->LocatePlayerActor();
    ASSERT_NE(rLeader, nullptr);

    rMeadow->SetTransitionDestination("RANDOMLEVEL", "Nonexistant");
    for (int i = 0; i < 40 && AdventureLevel::Fetch() == rMeadow; i++) Ticks(1);
    Ticks(2);
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;

    AdventureLevel* rFloor = AdventureLevel::Fetch();
    ASSERT_NE(rFloor, nullptr);
    ASSERT_NE(rFloor, rMeadow);
    EXPECT_STREQ(rFloor->GetName(), "RandomLevel");
    EXPECT_GT(rFloor->GetMapWidth(), 40);
    EXPECT_EQ(rFloor->GetLayers()->GetListSize(), 8);
    ASSERT_EQ(rFloor->LocatePlayerActor(), rLeader);

    const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
    EXPECT_FLOAT_EQ(rFloor->GetPlayerStartX(), static_cast<float>(rPlaced.mEntranceX));
    EXPECT_FLOAT_EQ(rFloor->GetPlayerStartY(), static_cast<float>(rPlaced.mEntranceY));
    EXPECT_EQ(static_cast<int>(rLeader->GetWorldX()) / 16, rPlaced.mEntranceX);
    EXPECT_EQ(static_cast<int>(rLeader->GetWorldY()) / 16, rPlaced.mEntranceY);
    // The entrance is floor, and the leader is not stuck in a wall.
    EXPECT_FALSE(rFloor->GetClipAt(rPlaced.mEntranceX * 16.0f + 8.0f, rPlaced.mEntranceY * 16.0f + 8.0f, 0.0f));

    ASSERT_GT(rPlaced.GetTreasureCount(), 0);
    EXPECT_EQ(rFloor->GetChestList()->GetListSize(), rPlaced.GetTreasureCount());
    EXPECT_NE(rFloor->GetChestList()->GetElementByName("Random Chest 0"), nullptr);
    EXPECT_TRUE(rFloor->DoesExitExist("Ladder Down"));
    // A golem per spawn, less those the constructor keeps away from the entrance.
    EXPECT_GT(rFloor->GetSpawnList()->GetListSize(), 0);
    EXPECT_LE(rFloor->GetSpawnList()->GetListSize(), rPlaced.GetSpawnCount());
}

TEST_F(SampleRandomLevel, ThePartyArrivesWithNoGolemWithinReinforcementRange)
{
    // A golem within ten tiles of the party joins any fight there; none stands or walks
    // that near while the party waits at the entrance for four seconds.
    for (unsigned tSeed : cxFloorSeeds) {
        SCOPED_TRACE("srand " + std::to_string(tSeed));
        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
        ASSERT_NE(rFloor, nullptr);
        ASSERT_EQ(rFloor->LocatePlayerActor(), rLeader);
        const std::vector<TilemapActor*> tGolems = Golems();
        EXPECT_FALSE(tGolems.empty()) << "the floor still has golems";
        float tClosest = 1.0e9f;
        {
            ktest::StderrCapture tQuiet;
            for (int i = 0; i < 240; i++) {
                Ticks(1);
                for (TilemapActor* rGolem : tGolems) {
                    const float tDX = rGolem->GetWorldX() - rLeader->GetWorldX();
                    const float tDY = rGolem->GetWorldY() - rLeader->GetWorldY();
                    tClosest = std::min(tClosest, std::sqrt(tDX * tDX + tDY * tDY));
                }
            }
        }
        EXPECT_GT(tClosest, 160.0f);
    }
}

TEST_F(SampleRandomLevel, WalkingUpTheEntranceLadderClimbsBackToTheMeadow)
{
    for (unsigned tSeed : cxFloorSeeds) {
        SCOPED_TRACE("srand " + std::to_string(tSeed));
        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
        ASSERT_NE(rFloor, nullptr);
        // Standing where it arrived, the party stays.
        {
            ktest::StderrCapture tQuiet;
            Ticks(30);
        }
        ASSERT_EQ(AdventureLevel::Fetch(), rFloor) << "the ladder fired under a party that did not move";

        ktest::StderrCapture tCapture;
        Key(true, SDL_SCANCODE_UP);
        for (int i = 0; i < 120 && AdventureLevel::Fetch() == rFloor; i++) Ticks(1);
        Key(false, SDL_SCANCODE_UP);
        Ticks(2);
        AdventureLevel* rMeadow = AdventureLevel::Fetch();
        ASSERT_NE(rMeadow, nullptr);
        ASSERT_NE(rMeadow, rFloor) << "the leader stands at " << rLeader->GetWorldX() << ", " << rLeader->GetWorldY();
        EXPECT_STREQ(rMeadow->GetName(), "Meadow");
        EXPECT_EQ(rMeadow->LocatePlayerActor(), rLeader);
        EXPECT_FALSE(rMeadow->IsWallAt(rLeader->GetWorldX() + 4.0f, rLeader->GetWorldY() + 4.0f, 0))
            << "the party stands on the meadow's floor";
        // Beside the west gap, not sent straight back down.
        Ticks(60);
        EXPECT_EQ(AdventureLevel::Fetch(), rMeadow);
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    }
}

// The ladder down in the pit, stepped onto as a player does: from the floor tile above its
// top and from a floor tile beside it, high or low along it, with one short press of an
// arrow key that ends once more than half the leader's box stands on the ladder's top tile,
// or after 0.4 seconds. The party goes down to the next floor without more pushing.
TEST_F(SampleRandomLevel, AShortStepOntoTheLadderDownTakesThePartyDown)
{
    struct Approach
    {
        int mTileDX, mTileDY; // the floor tile it comes from, beside the ladder's top tile
        float mX, mY;         // the leader's start, in pixels from the ladder's top tile
        SDL_Scancode mKey;
    };
    const Approach cxApproaches[] = {
        { 0, -1, 4.0f, -12.0f, SDL_SCANCODE_DOWN },  { 0, -1, 0.0f, -12.0f, SDL_SCANCODE_DOWN },
        { 0, -1, 8.0f, -12.0f, SDL_SCANCODE_DOWN },  { -1, 0, -12.0f, 0.0f, SDL_SCANCODE_RIGHT },
        { -1, 0, -12.0f, 8.0f, SDL_SCANCODE_RIGHT }, { 1, 0, 20.0f, 0.0f, SDL_SCANCODE_LEFT },
        { 1, 0, 20.0f, 8.0f, SDL_SCANCODE_LEFT },
    };
    int tTaken = 0;
    for (unsigned tSeed : cxFloorSeeds) {
        for (const Approach& rWay : cxApproaches) {
            SCOPED_TRACE("srand " + std::to_string(tSeed) + ", from " + std::to_string(rWay.mX) + ", " +
                         std::to_string(rWay.mY));
            TilemapActor* rLeader = nullptr;
            AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
            ASSERT_NE(rFloor, nullptr);
            const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
            const float tLadderX = rPlaced.mExitX * 16.0f;
            const float tLadderY = rPlaced.mExitY * 16.0f;
            // Only from a whole floor tile.
            const float tFromX = tLadderX + rWay.mTileDX * 16.0f;
            const float tFromY = tLadderY + rWay.mTileDY * 16.0f;
            if (!WholeFloorTile(rFloor, tFromX, tFromY)) continue;
            const std::string tPlace = "AL_SetProperty('Reposition Party', " + std::to_string(tLadderX + rWay.mX) + ", " +
                                       std::to_string(tLadderY + rWay.mY) + ")";
            ASSERT_TRUE(mLua->LoadLuaString(tPlace.c_str()) && mLua->ExecuteLoadedFile());
            const auto HalfOnTheLadder = [&] {
                const auto Overlap = [](float pBox, float pStart) {
                    return std::max(0.0f, std::min(pBox + 8.0f, pStart + 16.0f) - std::max(pBox, pStart));
                };
                const float tAcrossX = Overlap(rLeader->GetWorldX(), tLadderX);
                const float tAcrossY = Overlap(rLeader->GetWorldY(), tLadderY);
                return rWay.mTileDY != 0 ? tAcrossX > 0.0f && tAcrossY > 4.0f : tAcrossY > 0.0f && tAcrossX > 4.0f;
            };
            std::string tReleasedAt;
            {
                ktest::StderrCapture tQuiet;
                Key(true, rWay.mKey);
                for (int i = 0; i < 24 && AdventureLevel::Fetch() == rFloor && !HalfOnTheLadder(); i++) Ticks(1);
                tReleasedAt = std::to_string(rLeader->GetWorldX() - tLadderX) + ", " + std::to_string(rLeader->GetWorldY() - tLadderY);
                Key(false, rWay.mKey);
                for (int i = 0; i < 60 && AdventureLevel::Fetch() == rFloor; i++) Ticks(1);
            }
            AdventureLevel* rBeyond = AdventureLevel::Fetch();
            ASSERT_NE(rBeyond, nullptr);
            EXPECT_NE(rBeyond, rFloor) << "no change of floor; the key was let go at " << tReleasedAt
                                       << " from the ladder's top tile";
            if (rBeyond != rFloor) {
                EXPECT_STREQ(rBeyond->GetName(), "RandomLevel");
                tTaken++;
            }
        }
    }
    EXPECT_GT(tTaken, 0);
}

// The entrance ladder's foot lies on the floor row below the wall, and the party arrives
// standing on it. Walked as a player walks: off the foot sideways along that row, the party
// stays on the floor; from the tile beside the foot back along the row, low in it where
// the party arrived or higher, the party climbs as soon as it steps onto the ladder.
TEST_F(SampleRandomLevel, WalkingAlongTheFloorRowOntoTheLadderUpClimbsIt)
{
    struct Approach
    {
        int mSide;  // the floor tile it comes from: -1 left of the foot, 1 right of it
        float mY;   // the leader's height in the row, in pixels below the foot tile's top
    };
    const Approach cxApproaches[] = { { -1, 8.0f }, { -1, 5.0f }, { 1, 8.0f }, { 1, 5.0f } };
    int tClimbed = 0;
    for (unsigned tSeed : cxFloorSeeds) {
        for (const Approach& rWay : cxApproaches) {
            SCOPED_TRACE("srand " + std::to_string(tSeed) + ", from side " + std::to_string(rWay.mSide) + " at " +
                         std::to_string(rWay.mY));
            TilemapActor* rLeader = nullptr;
            AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
            ASSERT_NE(rFloor, nullptr);
            const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
            const float tFootX = rPlaced.mEntranceX * 16.0f;
            const float tFootY = rPlaced.mEntranceY * 16.0f;
            // Only beside a foot with a whole floor tile on that side.
            const float tBesideX = tFootX + rWay.mSide * 16.0f;
            if (!WholeFloorTile(rFloor, tBesideX, tFootY)) continue;
            const SDL_Scancode tAway = rWay.mSide < 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT;
            const SDL_Scancode tBack = rWay.mSide < 0 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT;
            // Where the leader stands clear of the foot, a tile and a half box beside it.
            const float tClearX = rWay.mSide < 0 ? tFootX - 12.0f : tFootX + 20.0f;
            const auto IsClear = [&] {
                return rWay.mSide < 0 ? rLeader->GetWorldX() <= tClearX : rLeader->GetWorldX() >= tClearX;
            };
            ktest::StderrCapture tQuiet;
            Key(true, tAway);
            for (int i = 0; i < 40 && AdventureLevel::Fetch() == rFloor && !IsClear(); i++) Ticks(1);
            Key(false, tAway);
            Ticks(10);
            ASSERT_EQ(AdventureLevel::Fetch(), rFloor) << "the party was taken up as it walked off the ladder";
            ASSERT_TRUE(IsClear()) << "the leader stands at " << rLeader->GetWorldX() - tFootX << " from the foot";

            const std::string tPlace = "AL_SetProperty('Reposition Party', " + std::to_string(tClearX) + ", " +
                                       std::to_string(tFootY + rWay.mY) + ")";
            ASSERT_TRUE(mLua->LoadLuaString(tPlace.c_str()) && mLua->ExecuteLoadedFile());
            Ticks(2);
            ASSERT_EQ(AdventureLevel::Fetch(), rFloor);
            Key(true, tBack);
            for (int i = 0; i < 40 && AdventureLevel::Fetch() == rFloor; i++) Ticks(1);
            const float tReachedX = rLeader->GetWorldX() - tFootX;
            Key(false, tBack);
            for (int i = 0; i < 60 && AdventureLevel::Fetch() == rFloor; i++) Ticks(1);
            AdventureLevel* rUp = AdventureLevel::Fetch();
            ASSERT_NE(rUp, nullptr);
            EXPECT_NE(rUp, rFloor) << "no climb; the leader walked to " << tReachedX << " from the foot";
            if (rUp != rFloor) {
                EXPECT_STREQ(rUp->GetName(), "Meadow");
                tClimbed++;
            }
        }
    }
    EXPECT_GT(tClimbed, 0);
}

// Up the ladder the party stands on the meadow's path beside the west gap, free to walk:
// no minigame or offer waits there, and walking west takes it down to a floor again.
TEST_F(SampleRandomLevel, TheLadderLeavesThePartyOnThePathFromWhichTheWestGapLeadsDownAgain)
{
    for (unsigned tSeed : { 1u, 5u, 42u }) {
        SCOPED_TRACE("srand " + std::to_string(tSeed));
        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
        ASSERT_NE(rFloor, nullptr);
        ktest::StderrCapture tQuiet;
        Key(true, SDL_SCANCODE_UP);
        int tClimb = 0;
        for (; tClimb < 120 && AdventureLevel::Fetch() == rFloor; tClimb++) Ticks(1);
        Key(false, SDL_SCANCODE_UP);
        AdventureLevel* rMeadow = AdventureLevel::Fetch();
        ASSERT_NE(rMeadow, rFloor);
        ASSERT_NE(rMeadow, nullptr);
        EXPECT_LT(tClimb, 60) << "the climb took " << tClimb << " ticks";
        Ticks(60);
        EXPECT_EQ(rMeadow->GetDanceMinigame(), nullptr) << "a dance began where the party arrived";
        EXPECT_EQ(rMeadow->GetRunningMinigame(), nullptr);
        WorldDialogue* rDialogue = WorldDialogue::Fetch();
        EXPECT_FALSE(rDialogue && rDialogue->IsVisible()) << "a dialogue holds the party where it arrived";
        // On the path's row, right beside the gap's stairs (the way taken down), not two
        // tiles in under the chest where a new game starts.
        EXPECT_EQ(static_cast<int>(rLeader->GetWorldY() + 4.0f) / 16, 3) << rLeader->GetWorldY();
        EXPECT_EQ(static_cast<int>(rLeader->GetWorldX()) / 16, 1) << rLeader->GetWorldX();
        EXPECT_FALSE(rMeadow->IsWallAt(rLeader->GetWorldX() + 7.0f, rLeader->GetWorldY() + 7.0f, 0));

        Key(true, SDL_SCANCODE_LEFT);
        for (int i = 0; i < 120 && AdventureLevel::Fetch() == rMeadow; i++) Ticks(1);
        Key(false, SDL_SCANCODE_LEFT);
        Ticks(2);
        AdventureLevel* rAgain = AdventureLevel::Fetch();
        ASSERT_NE(rAgain, rMeadow) << "the leader stands at " << rLeader->GetWorldX() << ", " << rLeader->GetWorldY();
        ASSERT_NE(rAgain, nullptr);
        EXPECT_STREQ(rAgain->GetName(), "RandomLevel");
        EXPECT_EQ(rAgain->LocatePlayerActor(), rLeader);
    }
}

// A leader that walks up against the ladder climbs it at once, whether it stands square
// under the ladder or a few pixels to either side, as long as it stands against the ladder.
TEST_F(SampleRandomLevel, WalkingUpAgainstAnyPartOfTheLadderClimbsAtOnce)
{
    const float cxOffsets[] = { -8.0f, -6.0f, -3.0f, 0.0f, 3.0f, 6.0f, 8.0f };
    int tTried = 0;
    for (const float tOffset : cxOffsets) {
        SCOPED_TRACE("leader " + std::to_string(tOffset) + " pixels beside the ladder");
        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFloor = EnterFloor(7, rLeader);
        ASSERT_NE(rFloor, nullptr);
        const float tX = rLeader->GetWorldX() + tOffset;
        const float tY = rLeader->GetWorldY();
        // Only starts on open floor, with the way up to the wall above open as well.
        bool tOpen = true;
        for (float y = tY - 8.0f; y <= tY + 7.0f; y += 1.0f) {
            tOpen = tOpen && !rFloor->IsWallAt(tX, y, 0) && !rFloor->IsWallAt(tX + 7.0f, y, 0);
        }
        if (!tOpen) continue;
        tTried++;
        const std::string tPlace = "AL_SetProperty('Reposition Party', " + std::to_string(tX) + ", " + std::to_string(tY) + ")";
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(mLua->LoadLuaString(tPlace.c_str()) && mLua->ExecuteLoadedFile());
        Key(true, SDL_SCANCODE_UP);
        int tTicks = 0;
        for (; tTicks < 90 && AdventureLevel::Fetch() == rFloor; tTicks++) Ticks(1);
        Key(false, SDL_SCANCODE_UP);
        ASSERT_NE(AdventureLevel::Fetch(), rFloor) << "the leader stands at " << rLeader->GetWorldX() << ", "
                                                  << rLeader->GetWorldY() << " and does not climb";
        EXPECT_LT(tTicks, 45);
        EXPECT_STREQ(AdventureLevel::Fetch()->GetName(), "Meadow");
    }
    EXPECT_GE(tTried, 3);
}

// Where a party member's body (the 8-pixel square from its position) overlaps a blocked
// tile of the floor: the corner and the place, or "" when it stands clear.
std::string BodyInWall(AdventureLevel* pFloor, TilemapActor* pMember)
{
    const float tX = pMember->GetWorldX();
    const float tY = pMember->GetWorldY();
    for (const float tDX : { 0.0f, 7.0f }) {
        for (const float tDY : { 0.0f, 7.0f }) {
            if (pFloor->IsWallAt(tX + tDX, tY + tDY, pMember->GetCollisionDepth())) {
                const TilemapActor* rLeader = pFloor->LocatePlayerActor();
                return std::string(pMember->GetName()) + " at " + std::to_string(tX) + ", " + std::to_string(tY) +
                       (rLeader ? ", the leader at " + std::to_string(rLeader->GetWorldX()) + ", " +
                                      std::to_string(rLeader->GetWorldY())
                                : std::string());
            }
        }
    }
    return "";
}

// Every member of the party stands clear of the floor's walls: where it arrives, while
// the leader walks and runs about in all eight directions, and where it arrives on the
// next floor down.
TEST_F(SampleRandomLevel, NoPartyMemberEverStandsInsideAWall)
{
    const std::vector<std::set<SDL_Scancode>> cxWalks = {
        { SDL_SCANCODE_LEFT }, { SDL_SCANCODE_DOWN }, { SDL_SCANCODE_RIGHT }, { SDL_SCANCODE_UP, SDL_SCANCODE_LEFT },
        { SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT }, { SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT },
        { SDL_SCANCODE_RIGHT, SDL_SCANCODE_LSHIFT }, { SDL_SCANCODE_LEFT, SDL_SCANCODE_LSHIFT },
        { SDL_SCANCODE_DOWN, SDL_SCANCODE_LSHIFT }, { SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT },
    };
    for (unsigned tSeed : cxFloorSeeds) {
        SCOPED_TRACE("srand " + std::to_string(tSeed));
        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
        ASSERT_NE(rFloor, nullptr);
        ktest::StderrCapture tQuiet;
        const auto Check = [&](const char* pWhen) {
            for (const char* rName : { "Mei", "Zev", "Radavidovi" }) {
                TilemapActor* rMember = Actor(rName);
                if (!rMember) continue;
                const std::string tWall = BodyInWall(AdventureLevel::Fetch(), rMember);
                if (!tWall.empty()) return std::string(pWhen) + ": " + tWall;
            }
            return std::string();
        };
        std::string tFault = Check("on arrival");
        for (size_t i = 0; i < cxWalks.size() && tFault.empty() && AdventureLevel::Fetch() == rFloor; i++) {
            for (SDL_Scancode tKey : cxWalks[i]) Key(true, tKey);
            for (int t = 0; t < 45 && tFault.empty() && AdventureLevel::Fetch() == rFloor; t++) {
                Ticks(1);
                tFault = Check(("walk " + std::to_string(i)).c_str());
            }
            for (SDL_Scancode tKey : cxWalks[i]) Key(false, tKey);
        }
        EXPECT_EQ(tFault, "");
        // Down the exit ladder: the next floor.
        AdventureLevel* rNow = AdventureLevel::Fetch();
        if (rNow != rFloor || !rNow) continue;
        rNow->SetTransitionDestination("RANDOMLEVEL", "Nonexistant");
        for (int i = 0; i < 40 && AdventureLevel::Fetch() == rNow; i++) Ticks(1);
        Ticks(2);
        ASSERT_NE(AdventureLevel::Fetch(), rNow);
        EXPECT_EQ(Check("on the next floor"), "");
    }
}

// The corner of the screen names the floor the party stands on: the ladder down shows
// another number than the first floor, and up the second floor's entrance ladder the party
// is on the first floor once more. The line is read as the near-white points of its letters.
TEST_F(SampleRandomLevel, TheCornerNamesTheFloorThePartyIsOn)
{
    ktest::ValueGuard<bool> tNoActors(TilemapActor::xAllowRender, false);
    ktest::ValueGuard<bool> tNoCones(TilemapActor::xRenderViewcone, false);
    const ktest::FieldFrameDisplayScope tDisplay(1366, 768);
    ASSERT_TRUE(tDisplay.IsReady());
    StartUpQuietly();
    // The floor line, below the stamina bar and above the seed's.
    const auto FloorLine = [&]() {
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        std::set<std::pair<int, int>> tLetters;
        if (!rLevel) return tLetters;
        if (rLevel->IsLightingActive()) rLevel->DeactivateLighting();
        const ktest::CanvasReadback tShot([&] { rLevel->Render(); });
        const float tSX = static_cast<float>(tShot.GetWidth()) / 1366.0f;
        const float tSY = static_cast<float>(tShot.GetHeight()) / 768.0f;
        for (int y = static_cast<int>(14.0f * tSY); y < static_cast<int>(35.0f * tSY); y++) {
            for (int x = 0; x < static_cast<int>(160.0f * tSX); x++) {
                const std::array<int, 3> tPixel = tShot.WindowPixel(x, y);
                if (tPixel[0] >= 200 && tPixel[1] >= 200 && tPixel[2] >= 200) tLetters.insert({ x, y });
            }
        }
        return tLetters;
    };
    const auto TakeTheWayDown = [&]() {
        AdventureLevel* rFrom = AdventureLevel::Fetch();
        ktest::StderrCapture tQuiet;
        rFrom->SetTransitionDestination("RANDOMLEVEL", "Nonexistant");
        for (int i = 0; i < 40 && AdventureLevel::Fetch() == rFrom; i++) Ticks(1);
        Ticks(40);
        return AdventureLevel::Fetch() != rFrom;
    };

    TilemapActor* rLeader = nullptr;
    ASSERT_NE(EnterFloor(7, rLeader), nullptr);
    {
        ktest::StderrCapture tQuiet;
        Ticks(40);
    }
    const std::set<std::pair<int, int>> tFirst = FloorLine();
    ASSERT_GT(tFirst.size(), 20u) << "no floor line in the corner";

    // Down the exit ladder.
    ASSERT_TRUE(TakeTheWayDown());
    const std::set<std::pair<int, int>> tSecond = FloorLine();
    ASSERT_GT(tSecond.size(), 20u);
    EXPECT_NE(tSecond, tFirst) << "the second floor is named as the first";

    // Up the entrance ladder: the first floor again.
    AdventureLevel* rSecond = AdventureLevel::Fetch();
    {
        ktest::StderrCapture tQuiet;
        Key(true, SDL_SCANCODE_UP);
        for (int i = 0; i < 120 && AdventureLevel::Fetch() == rSecond; i++) Ticks(1);
        Key(false, SDL_SCANCODE_UP);
        Ticks(40);
    }
    ASSERT_NE(AdventureLevel::Fetch(), rSecond);
    ASSERT_STREQ(AdventureLevel::Fetch()->GetName(), "RandomLevel");
    EXPECT_EQ(FloorLine(), tFirst) << "up from the second floor, the party is not on the first floor";
}

// Every ladder leads to the floor it climbs to, both ways: down the first floor's ladder to
// the second floor, up the second floor's entrance ladder onto the first floor (the same
// floor, the party on the floor beside its ladder down, facing it), one step onto that
// ladder down to the same second floor again, and up the first floor's entrance ladder to
// the meadow.
TEST_F(SampleRandomLevel, EveryLadderLeadsToTheFloorItClimbsTo)
{
    for (unsigned tSeed : { 7u, 42u }) {
        SCOPED_TRACE("srand " + std::to_string(tSeed));
        TilemapActor* rLeader = nullptr;
        ASSERT_NE(EnterFloor(tSeed, rLeader), nullptr);
        ktest::StderrCapture tQuiet;
        const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
        // Which floor is which: the seed each was built from, and its ladders.
        struct Floor {
            int mSeed, mEntranceX, mEntranceY, mExitX, mExitY;
        };
        const auto Here = [&]() {
            return Floor{ AdventureLevelGenerator::xLastSeed, rPlaced.mEntranceX, rPlaced.mEntranceY, rPlaced.mExitX, rPlaced.mExitY };
        };
        const auto Place = [&](float pX, float pY, const char* pFacing = "") {
            const std::string tPlace = "AL_SetProperty('Reposition Party', " + std::to_string(pX) + ", " + std::to_string(pY) + pFacing + ")";
            return mLua->LoadLuaString(tPlace.c_str()) && mLua->ExecuteLoadedFile();
        };
        // Down: the leader steps from the entrance onto the ladder down.
        const auto GoDown = [&]() {
            AdventureLevel* rFrom = AdventureLevel::Fetch();
            const Floor tFrom = Here();
            if (!Place(tFrom.mEntranceX * 16.0f + 4.0f, tFrom.mEntranceY * 16.0f + 8.0f)) return false;
            Ticks(2);
            if (!Place(tFrom.mExitX * 16.0f + 4.0f, tFrom.mExitY * 16.0f + 8.0f)) return false;
            for (int i = 0; i < 60 && AdventureLevel::Fetch() == rFrom; i++) Ticks(1);
            Ticks(2);
            return AdventureLevel::Fetch() != rFrom;
        };
        // Up: the leader, facing up the entrance ladder from the foot of it, walks up against
        // it; set down on the foot, it may be taken at once.
        const auto GoUp = [&]() {
            AdventureLevel* rFrom = AdventureLevel::Fetch();
            const Floor tFrom = Here();
            if (!Place(tFrom.mEntranceX * 16.0f + 4.0f, tFrom.mEntranceY * 16.0f + 8.0f, ", 0")) return false;
            Ticks(2);
            Key(true, SDL_SCANCODE_UP);
            for (int i = 0; i < 120 && AdventureLevel::Fetch() == rFrom; i++) Ticks(1);
            Key(false, SDL_SCANCODE_UP);
            Ticks(2);
            return AdventureLevel::Fetch() != rFrom;
        };

        const Floor tFirst = Here();
        ASSERT_TRUE(GoDown()) << "the first floor's ladder down";
        ASSERT_STREQ(AdventureLevel::Fetch()->GetName(), "RandomLevel");
        const Floor tSecond = Here();
        ASSERT_NE(tSecond.mSeed, tFirst.mSeed) << "the ladder down leads to the floor it leaves";

        ASSERT_TRUE(GoUp()) << "the second floor's entrance ladder";
        AdventureLevel* rBack = AdventureLevel::Fetch();
        EXPECT_STREQ(rBack->GetName(), "RandomLevel") << "up from the second floor, the party is not on the first";
        EXPECT_EQ(AdventureLevelGenerator::xLastSeed, tFirst.mSeed) << "up from the second floor, another floor than the first";
        EXPECT_EQ(rPlaced.mExitX, tFirst.mExitX);
        EXPECT_EQ(rPlaced.mExitY, tFirst.mExitY);
        ASSERT_EQ(rBack->LocatePlayerActor(), rLeader);
        // Beside the first floor's ladder down, on the floor next to it (not on the ladder,
        // which would be drawn over the party), and not sent straight down again.
        const int tTileX = static_cast<int>(rLeader->GetWorldX() + 4.0f) / 16;
        const int tTileY = static_cast<int>(rLeader->GetWorldY() + 4.0f) / 16;
        EXPECT_EQ(std::abs(tTileX - tFirst.mExitX) + std::abs(tTileY - tFirst.mExitY), 1)
            << "the leader stands at " << rLeader->GetWorldX() << ", " << rLeader->GetWorldY() << ", the ladder on tile "
            << tFirst.mExitX << ", " << tFirst.mExitY;
        for (const char* rName : { "Mei", "Zev", "Radavidovi" }) {
            if (TilemapActor* rMember = Actor(rName)) EXPECT_EQ(BodyInWall(rBack, rMember), "");
        }
        Ticks(60);
        ASSERT_EQ(AdventureLevel::Fetch(), rBack) << "the ladder down fired under a party that arrived beside it";

        // The leader faces the ladder: holding that way steps onto it and goes down.
        struct Toward {
            SDL_Scancode mKey;
            int mFacing;
        };
        Toward tToward = { SDL_SCANCODE_DOWN, TilemapActor::cxFaceSouth };
        if (tTileX < tFirst.mExitX) tToward = { SDL_SCANCODE_RIGHT, TilemapActor::cxFaceEast };
        else if (tTileX > tFirst.mExitX) tToward = { SDL_SCANCODE_LEFT, TilemapActor::cxFaceWest };
        else if (tTileY > tFirst.mExitY) tToward = { SDL_SCANCODE_UP, TilemapActor::cxFaceNorth };
        EXPECT_EQ(rLeader->GetFacing(), tToward.mFacing) << "the leader does not face the ladder";
        Key(true, tToward.mKey);
        for (int i = 0; i < 60 && AdventureLevel::Fetch() == rBack; i++) Ticks(1);
        Key(false, tToward.mKey);
        Ticks(2);
        ASSERT_NE(AdventureLevel::Fetch(), rBack) << "a step toward the ladder down did not take it; the leader stands at "
                                                  << rLeader->GetWorldX() << ", " << rLeader->GetWorldY();
        EXPECT_STREQ(AdventureLevel::Fetch()->GetName(), "RandomLevel");
        EXPECT_EQ(AdventureLevelGenerator::xLastSeed, tSecond.mSeed) << "down again, another floor than the second";

        ASSERT_TRUE(GoUp());
        ASSERT_EQ(AdventureLevelGenerator::xLastSeed, tFirst.mSeed);
        ASSERT_TRUE(GoUp()) << "the first floor's entrance ladder";
        EXPECT_STREQ(AdventureLevel::Fetch()->GetName(), "Meadow");
        EXPECT_EQ(AdventureLevel::Fetch()->LocatePlayerActor(), rLeader);
    }
}

// The floor's lines in the corner stand on a dark plate: with the leader where the corner
// of the view shows open floor, the plate's part beside the short floor line is dark, not
// the floor's grey. Once a golem is touched and the fight is on screen, the lines are not
// drawn under it: the corner reads the same whatever seed the line would name.
TEST_F(SampleRandomLevel, TheFloorLinesStandOnAPlateAndLeaveTheFightAlone)
{
    ktest::ValueGuard<bool> tNoCones(TilemapActor::xRenderViewcone, false);
    // Touching a golem opens its fight once the enemy folder is set, as a new game sets it.
    ktest::OwnedStringGuard tEnemyPath(TilemapActor::xEnemyCreationPath);
    struct CombatReset {
        ~CombatReset() { AdventureCombatUI::ResetCombatStatics(); }
    } tCombatReset;
    const ktest::FieldFrameDisplayScope tDisplay(1366, 768);
    ASSERT_TRUE(tDisplay.IsReady());
    StartUpQuietly();
    ResetString(TilemapActor::xEnemyCreationPath, "Data/Adventure/Combat/Parties/");
    TilemapActor* rLeader = nullptr;
    AdventureLevel* rFloor = EnterFloor(7, rLeader);
    ASSERT_NE(rFloor, nullptr);
    if (rFloor->IsLightingActive()) rFloor->DeactivateLighting();
    // The corner's canvas rectangle, as drawn now.
    const auto Corner = [&](int pLft, int pTop, int pRgt, int pBot) {
        const ktest::CanvasReadback tShot([&] { rFloor->Render(); });
        return tShot.Region(static_cast<float>(pLft), static_cast<float>(pTop), static_cast<float>(pRgt), static_cast<float>(pBot));
    };
    // A standing place for the leader that puts open floor under the corner's lines.
    const auto FloorUnderCorner = [&]() {
        // The camera follows the leader as the level is drawn.
        const ktest::CanvasReadback tFollow([&] { rFloor->Render(); });
        for (int y = 10; y < 70; y += 4) {
            for (int x = 0; x < 180; x += 4) {
                const float tX = rFloor->GetCameraLft() + static_cast<float>(x) / rFloor->GetCameraScale();
                const float tY = rFloor->GetCameraTop() + static_cast<float>(y) / rFloor->GetCameraScale();
                if (rFloor->IsWallAt(tX, tY, 0)) return false;
            }
        }
        return true;
    };
    // Clear of every golem, which would open a fight at a touch.
    const std::vector<TilemapActor*> tGolems = Golems();
    ASSERT_FALSE(tGolems.empty());
    const auto FarFromGolems = [&](float pX, float pY) {
        for (TilemapActor* rGolem : tGolems) {
            if (std::hypot(rGolem->GetWorldX() - pX, rGolem->GetWorldY() - pY) < 48.0f) return false;
        }
        return true;
    };
    bool tPlaced = false;
    for (int tx = 1; tx < rFloor->GetMapWidth() - 1 && !tPlaced; tx += 2) {
        for (int ty = 1; ty < rFloor->GetMapHeight() - 1 && !tPlaced; ty += 2) {
            if (rFloor->IsWallAt(tx * 16.0f + 8.0f, ty * 16.0f + 8.0f, 0)) continue;
            if (!FarFromGolems(tx * 16.0f, ty * 16.0f)) continue;
            rLeader->SetPositionByPixel(tx * 16.0f + 4.0f, ty * 16.0f + 4.0f);
            {
                ktest::StderrCapture tQuiet;
                Ticks(1);
            }
            tPlaced = FloorUnderCorner() && !(AdventureCombatUI::Fetch() && AdventureCombatUI::Fetch()->IsVisible());
        }
    }
    ASSERT_TRUE(tPlaced) << "no place puts open floor under the corner";
    // A ten-digit seed makes the plate reach well past the one-digit floor line.
    AdventureLevelGenerator::xLastSeed = 1234567890;
    const std::vector<uint8_t> tBeside = Corner(80, 22, 120, 31);
    ASSERT_FALSE(tBeside.empty());
    int tBright = 0;
    for (size_t i = 0; i + 2 < tBeside.size(); i += 3) tBright += tBeside[i] > 70 || tBeside[i + 1] > 70 || tBeside[i + 2] > 70 ? 1 : 0;
    EXPECT_EQ(tBright, 0) << "the floor shows beside the floor line";

    // Onto a golem, until its fight opens.
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    ASSERT_NE(rCombat, nullptr);
    {
        ktest::StderrCapture tQuiet;
        for (int i = 0; i < 120 && !rCombat->IsVisible(); i++) {
            rLeader->SetPositionByPixel(tGolems[0]->GetWorldX(), tGolems[0]->GetWorldY());
            Ticks(1);
        }
        Ticks(30);
    }
    ASSERT_TRUE(rCombat->IsVisible());
    const std::vector<uint8_t> tNamingOne = Corner(0, 14, 220, 70);
    AdventureLevelGenerator::xLastSeed = 987654321;
    const std::vector<uint8_t> tNamingAnother = Corner(0, 14, 220, 70);
    ASSERT_FALSE(tNamingOne.empty());
    EXPECT_TRUE(tNamingOne == tNamingAnother) << "the seed line shows through the fight";
}

// The pause menu's screens hide the floor's lines with the rest of the field: on the main
// page and on the items page the corner reads the same whatever seed the line would name.
TEST_F(SampleRandomLevel, ThePauseMenuHidesTheFloorLines)
{
    ktest::ValueGuard<bool> tNoCones(TilemapActor::xRenderViewcone, false);
    ktest::ValueGuard<int> tSeed(AdventureLevelGenerator::xLastSeed);
    const ktest::FieldFrameDisplayScope tDisplay(1366, 768);
    ASSERT_TRUE(tDisplay.IsReady());
    StartUpQuietly();
    TilemapActor* rLeader = nullptr;
    AdventureLevel* rFloor = EnterFloor(7, rLeader);
    ASSERT_NE(rFloor, nullptr);
    {
        ktest::StderrCapture tQuiet;
        Ticks(40);
    }
    if (rFloor->IsLightingActive()) rFloor->DeactivateLighting();
    AdventureMenu* rMenu = rFloor->GetMenu();
    ASSERT_NE(rMenu, nullptr);
    const auto Corner = [&](int pSeed) {
        AdventureLevelGenerator::xLastSeed = pSeed;
        const ktest::CanvasReadback tShot([&] { rFloor->Render(); });
        return tShot.Region(0.0f, 14.0f, 220.0f, 70.0f);
    };
    ASSERT_FALSE(Corner(1234567890) == Corner(987654321)) << "no seed line on the open field";
    {
        ktest::StderrCapture tQuiet;
        rMenu->Show();
        Ticks(30);
    }
    for (uint8_t tMode : { AdventureMenu::cxModeMain, AdventureMenu::cxModeItems }) {
        rMenu->SetMode(tMode);
        const std::vector<uint8_t> tOne = Corner(1234567890);
        ASSERT_FALSE(tOne.empty());
        EXPECT_TRUE(tOne == Corner(987654321)) << "the seed line shows over the menu page " << static_cast<int>(tMode);
    }
}

// The floor as the player sees it while the camera follows the leader through fractions of
// a pixel: a close-up of the middle of the screen, one canvas pixel to a window pixel.
// Inside open floor (tiles whose neighbours, and the two tiles below, whose pieces reach
// up, are floor as well) every pixel has the floor's warm grey; no line of another
// piece's colour or of black runs where two tiles meet.
TEST_F(SampleRandomLevel, FloorTilesMeetWithoutLinesBetweenThem)
{
    ktest::ValueGuard<bool> tNoActors(TilemapActor::xAllowRender, false);
    // The field draws once start-up has loaded its art, through the lighting programs
    // that a display builds.
    const ktest::FieldFrameDisplayScope tDisplay(683, 384);
    ASSERT_TRUE(tDisplay.IsReady());
    StartUpQuietly();
    const float cxFractions[] = { 0.0f, 0.2f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.9f };
    int tChecked = 0;
    for (unsigned tSeed : { 7u, 42u }) {
        SCOPED_TRACE("srand " + std::to_string(tSeed));
        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
        ASSERT_NE(rFloor, nullptr);
        if (rFloor->IsLightingActive()) rFloor->DeactivateLighting();
        const auto IsOpen = [&](int pX, int pY) {
            for (int x = pX - 1; x <= pX + 1; x++) {
                for (int y = pY - 1; y <= pY + 2; y++) {
                    if (rFloor->IsWallAt(x * 16.0f + 8.0f, y * 16.0f + 8.0f, 0)) return false;
                }
            }
            const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
            for (int i = 0; i < rPlaced.GetTreasureCount(); i++) {
                const int tTX = rPlaced.mTreasureX[static_cast<size_t>(i)];
                const int tTY = rPlaced.mTreasureY[static_cast<size_t>(i)];
                if (std::abs(tTX - pX) <= 1 && std::abs(tTY - pY) <= 2) return false;
            }
            // The ladders stand on their own tiles.
            const int cxLadders[2][2] = { { rPlaced.mEntranceX, rPlaced.mEntranceY }, { rPlaced.mExitX, rPlaced.mExitY } };
            for (const auto& rLadder : cxLadders) {
                if (std::abs(rLadder[0] - pX) <= 1 && std::abs(rLadder[1] - pY) <= 2) return false;
            }
            return true;
        };
        const float tX0 = rLeader->GetWorldX();
        const float tY0 = rLeader->GetWorldY();
        for (const float tFraction : cxFractions) {
            for (const float tAlong : { 0.0f, 1.0f }) {
                rLeader->SetPositionByPixel(tX0 + tFraction + 37.0f * tAlong, tY0 + tFraction + 29.0f * tAlong);
                // The camera comes to rest on the leader.
                {
                    ktest::StderrCapture tQuiet;
                    Ticks(30);
                }
                // The close-up: the canvas square 256 wide around the screen's middle.
                const float cxLeft = 555.0f;
                const float cxTop = 256.0f;
                const ktest::CanvasReadback tShot([&] {
                    glMatrixMode(GL_PROJECTION);
                    glLoadIdentity();
                    glOrtho(cxLeft, cxLeft + 256.0f, cxTop + 256.0f, cxTop, 0.0, 1.0);
                    glMatrixMode(GL_MODELVIEW);
                    rFloor->Render();
                });
                ASSERT_TRUE(tShot.IsRead());
                const float tScale = rFloor->GetCameraScale();
                const float tScaleX = 256.0f / static_cast<float>(tShot.GetWidth());
                const float tScaleY = 256.0f / static_cast<float>(tShot.GetHeight());
                std::string tStray;
                for (int y = 0; y < tShot.GetHeight() && tStray.empty(); y++) {
                    for (int x = 0; x < tShot.GetWidth() && tStray.empty(); x++) {
                        const float tWorldX = (cxLeft + (static_cast<float>(x) + 0.5f) * tScaleX) / tScale + rFloor->GetCameraLft();
                        const float tWorldY = (cxTop + (static_cast<float>(y) + 0.5f) * tScaleY) / tScale + rFloor->GetCameraTop();
                        if (tWorldX < 0.0f || tWorldY < 0.0f) continue;
                        if (!IsOpen(static_cast<int>(tWorldX) / 16, static_cast<int>(tWorldY) / 16)) continue;
                        const std::array<int, 3> tRGB = tShot.WindowPixel(x, y);
                        tChecked++;
                        const bool tGrey = tRGB[0] >= 60 && tRGB[0] - tRGB[2] >= 0 && tRGB[0] - tRGB[2] <= 20 &&
                                           std::abs(tRGB[1] - (tRGB[0] + tRGB[2]) / 2) <= 8;
                        if (!tGrey) {
                            tStray = "(" + std::to_string(tRGB[0]) + ", " + std::to_string(tRGB[1]) + ", " +
                                     std::to_string(tRGB[2]) + ") at world " + std::to_string(tWorldX) + ", " +
                                     std::to_string(tWorldY);
                        }
                    }
                }
                EXPECT_EQ(tStray, "") << "leader moved by " << tFraction;
            }
        }
    }
    EXPECT_GT(tChecked, 10000) << "open floor in view";
}

// The wall caps of a generated floor, read off the drawn field: the cap standing over a
// wall whose face looks onto floor is one solid colour, not a frame around the bricks
// under it, and no cap lies on floor the party walks on, where it stood across anyone
// there. Caps lie one tile above the wall they crown. The wall under a floor's south
// edge is drawn, not blacked out, so the floor never runs straight into black.
TEST_F(SampleRandomLevel, WallCapsAreSolidAndLieOnlyOverWalls)
{
    ktest::ValueGuard<bool> tNoActors(TilemapActor::xAllowRender, false);
    const ktest::FieldFrameDisplayScope tDisplay(683, 384);
    ASSERT_TRUE(tDisplay.IsReady());
    StartUpQuietly();
    int tCaps = 0;
    int tFloors = 0;
    int tRims = 0;
    for (unsigned tSeed : { 7u, 42u }) {
        SCOPED_TRACE("srand " + std::to_string(tSeed));
        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
        ASSERT_NE(rFloor, nullptr);
        if (rFloor->IsLightingActive()) rFloor->DeactivateLighting();
        // The golems' sight, drawn over the floor, is left out with the golems themselves.
        rFloor->SetHideViewcones(true);
        const auto IsWall = [&](int pX, int pY) { return rFloor->IsWallAt(pX * 16.0f + 8.0f, pY * 16.0f + 8.0f, 0); };
        const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
        // A pit blocks the party as a wall does, but is drawn as a pit: it has no cap.
        const auto IsPit = [&](int pX, int pY) {
            for (int i = 0; i < rPlaced.GetPitCount(); i++) {
                if (rPlaced.mPitX[static_cast<size_t>(i)] == pX && rPlaced.mPitY[static_cast<size_t>(i)] == pY) return true;
            }
            return false;
        };
        // The whole floor, a view at a time: the party's leader stands at each treasure
        // and at the entrance, and every tile in view is read.
        std::vector<std::pair<int, int>> tStands = { { rPlaced.mEntranceX, rPlaced.mEntranceY } };
        for (int i = 0; i < rPlaced.GetTreasureCount(); i++) {
            tStands.push_back({ rPlaced.mTreasureX[static_cast<size_t>(i)], rPlaced.mTreasureY[static_cast<size_t>(i)] });
        }
        std::set<std::pair<int, int>> tRead;
        for (const auto& rStand : tStands) {
            StandOn(rLeader, rStand.first, rStand.second);
            {
                ktest::StderrCapture tQuiet;
                Ticks(30);
            }
            ASSERT_EQ(AdventureLevel::Fetch(), rFloor) << "the party left the floor from " << rStand.first << ", " << rStand.second;
            const ktest::CanvasReadback tShot([&] { rFloor->Render(); });
            ASSERT_TRUE(tShot.IsRead());
            const float tScale = rFloor->GetCameraScale();
            // The colours of a tile's middle, 10 x 10 world pixels, as drawn; empty when
            // the tile is not wholly in view.
            const auto Middle = [&](int pX, int pY) {
                std::vector<std::array<int, 3>> tOut;
                for (int y = 3; y < 13; y++) {
                    for (int x = 3; x < 13; x++) {
                        const float tCX = (pX * 16.0f + x + 0.5f - rFloor->GetCameraLft()) * tScale;
                        const float tCY = (pY * 16.0f + y + 0.5f - rFloor->GetCameraTop()) * tScale;
                        if (tCX < 0.0f || tCY < 0.0f || tCX >= 1366.0f || tCY >= 768.0f) return std::vector<std::array<int, 3>>{};
                        tOut.push_back(tShot.WindowPixel(static_cast<int>(tCX * tShot.GetWidth() / 1366.0f),
                                                         static_cast<int>(tCY * tShot.GetHeight() / 768.0f)));
                    }
                }
                return tOut;
            };
            // A ladder is drawn over its own tile and the one above it.
            const auto UnderALadder = [&](int pX, int pY) {
                const int cxLadders[2][2] = { { rPlaced.mEntranceX, rPlaced.mEntranceY }, { rPlaced.mExitX, rPlaced.mExitY } };
                for (const auto& rLadder : cxLadders) {
                    if (pX == rLadder[0] && pY >= rLadder[1] - 1 && pY <= rLadder[1] + 1) return true;
                }
                return false;
            };
            for (int x = 2; x < rFloor->GetMapWidth() - 2; x++) {
                for (int y = 3; y < rFloor->GetMapHeight() - 2; y++) {
                    if (tRead.count({ x, y }) || UnderALadder(x, y)) continue;
                    const std::vector<std::array<int, 3>> tMiddle = Middle(x, y - 1);
                    if (tMiddle.empty()) continue;
                    tRead.insert({ x, y });
                    // A wall's face onto floor below, wall above: its cap is one colour.
                    if (IsWall(x, y) && !IsPit(x, y) && IsWall(x, y - 1) && !IsWall(x, y + 1)) {
                        tCaps++;
                        int tOff = 0;
                        for (const auto& rPixel : tMiddle) {
                            tOff += std::abs(rPixel[0] - tMiddle[0][0]) + std::abs(rPixel[2] - tMiddle[0][2]) > 12 ? 1 : 0;
                        }
                        EXPECT_EQ(tOff, 0) << "the cap over the wall at " << x << ", " << y;
                    }
                    // Floor above a wall: the floor's grey, with no part of a cap on it.
                    if (IsWall(x, y) && !IsWall(x, y - 1)) {
                        tFloors++;
                        int tNotGrey = 0;
                        for (const auto& rPixel : tMiddle) {
                            tNotGrey += std::abs(rPixel[0] - rPixel[2]) > 20 || rPixel[0] < 60 ? 1 : 0;
                        }
                        EXPECT_EQ(tNotGrey, 0) << "the floor above the wall at " << x << ", " << y;
                        // The wall itself bounds the floor: no part of it is plain black.
                        const std::vector<std::array<int, 3>> tRim = Middle(x, y);
                        if (!tRim.empty()) tRims++;
                        int tBlack = 0;
                        for (const auto& rPixel : tRim) tBlack += rPixel[0] < 20 && rPixel[1] < 20 && rPixel[2] < 20 ? 1 : 0;
                        EXPECT_EQ(tBlack, 0) << "the wall under the floor's edge at " << x << ", " << y << " is blacked out";
                    }
                }
            }
        }
    }
    EXPECT_GT(tCaps, 10);
    EXPECT_GT(tFloors, 10);
    EXPECT_GT(tRims, 10);
}

// Rock deep inside the walls reads as one solid mass: a wall with walls all round it, and
// walls under those down to the row below, shows neither a cap's light lip nor its dark
// edge anywhere on its tile; the caps and their lips run only along the mass's front.
// A pit blocks the party as a wall does; it is told apart by the cliff's dark blue.
TEST_F(SampleRandomLevel, RockInsideTheWallsIsSolidNotRowsOfCaps)
{
    ktest::ValueGuard<bool> tNoActors(TilemapActor::xAllowRender, false);
    const ktest::FieldFrameDisplayScope tDisplay(683, 384);
    ASSERT_TRUE(tDisplay.IsReady());
    StartUpQuietly();
    using Colour = std::array<int, 3>;
    // A cap's lip along its top and its edge down its side.
    const Colour cxLip = { 150, 110, 80 };
    const Colour cxEdge = { 80, 56, 40 };
    const auto Near = [](const Colour& a, const Colour& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 12;
    };
    int tInside = 0;
    int tCapped = 0;
    for (unsigned tSeed : { 7u, 42u }) {
        SCOPED_TRACE("srand " + std::to_string(tSeed));
        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
        ASSERT_NE(rFloor, nullptr);
        if (rFloor->IsLightingActive()) rFloor->DeactivateLighting();
        const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
        std::vector<std::pair<int, int>> tStands = { { rPlaced.mEntranceX, rPlaced.mEntranceY } };
        for (int i = 0; i < rPlaced.GetTreasureCount(); i++) {
            tStands.push_back({ rPlaced.mTreasureX[static_cast<size_t>(i)], rPlaced.mTreasureY[static_cast<size_t>(i)] });
        }
        std::set<std::pair<int, int>> tRead;
        for (const auto& rStand : tStands) {
            StandOn(rLeader, rStand.first, rStand.second);
            {
                ktest::StderrCapture tQuiet;
                Ticks(30);
            }
            ASSERT_EQ(AdventureLevel::Fetch(), rFloor) << "the party left the floor from " << rStand.first << ", " << rStand.second;
            const ktest::CanvasReadback tShot([&] { rFloor->Render(); });
            ASSERT_TRUE(tShot.IsRead());
            const float tScale = rFloor->GetCameraScale();
            // Every world pixel of a tile as drawn; empty when the tile is not wholly in view.
            const auto TileOf = [&](int pX, int pY) {
                std::vector<Colour> tOut;
                for (int py = 0; py < 16; py++) {
                    for (int px = 0; px < 16; px++) {
                        const float tCX = (pX * 16.0f + px + 0.5f - rFloor->GetCameraLft()) * tScale;
                        const float tCY = (pY * 16.0f + py + 0.5f - rFloor->GetCameraTop()) * tScale;
                        if (tCX < 0.0f || tCY < 0.0f || tCX >= 1366.0f || tCY >= 768.0f) return std::vector<Colour>{};
                        tOut.push_back(tShot.WindowPixel(static_cast<int>(tCX * tShot.GetWidth() / 1366.0f),
                                                         static_cast<int>(tCY * tShot.GetHeight() / 768.0f)));
                    }
                }
                return tOut;
            };
            // A wall, not a pit, wholly in view.
            const auto IsRock = [&](int pX, int pY) {
                if (!rFloor->IsWallAt(pX * 16.0f + 8.0f, pY * 16.0f + 8.0f, 0)) return false;
                const std::vector<Colour> tTile = TileOf(pX, pY);
                if (tTile.empty()) return false;
                const Colour& rMiddle = tTile[8 * 16 + 8];
                return rMiddle[2] <= rMiddle[0] + 15;
            };
            for (int x = 2; x < rFloor->GetMapWidth() - 2; x++) {
                for (int y = 2; y < rFloor->GetMapHeight() - 3; y++) {
                    if (tRead.count({ x, y })) continue;
                    bool tDeep = IsRock(x, y + 2);
                    for (int dx = -1; dx <= 1 && tDeep; dx++) {
                        for (int dy = -1; dy <= 1 && tDeep; dy++) tDeep = IsRock(x + dx, y + dy);
                    }
                    if (!tDeep) continue;
                    tRead.insert({ x, y });
                    tInside++;
                    int tMarks = 0;
                    for (const Colour& rPixel : TileOf(x, y)) tMarks += Near(rPixel, cxLip) || Near(rPixel, cxEdge) ? 1 : 0;
                    if (tMarks > 0 && tCapped++ < 5) ADD_FAILURE() << "the rock at " << x << ", " << y << " shows a cap's lip or edge";
                }
            }
        }
    }
    EXPECT_GT(tInside, 20);
    EXPECT_EQ(tCapped, 0) << "tiles deep in the rock that show a cap";
}

// Each blocked tile reads as what it is. A pit's far side, where floor or a wall meets its
// north edge, shows a rock face dropping into the dark instead of one flat navy block;
// a wall one tile thick, with floor above and below it, shows a top in the caps' colours
// over its bricks, so it does not read as floor with a brick face under it.
TEST_F(SampleRandomLevel, PitsShowTheirFarFaceAndWallsUnderFloorShowTheirTop)
{
    ktest::ValueGuard<bool> tNoActors(TilemapActor::xAllowRender, false);
    const ktest::FieldFrameDisplayScope tDisplay(683, 384);
    ASSERT_TRUE(tDisplay.IsReady());
    StartUpQuietly();
    using Colour = std::array<int, 3>;
    const Colour cxLip = { 150, 110, 80 };
    const auto Near = [](const Colour& a, const Colour& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 12;
    };
    const auto IsBlue = [](const Colour& c) { return c[2] > c[0] + 15; };
    int tPits = 0;
    int tWalls = 0;
    for (unsigned tSeed : { 7u, 42u, 191146141u }) {
        SCOPED_TRACE("srand " + std::to_string(tSeed));
        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
        ASSERT_NE(rFloor, nullptr);
        if (rFloor->IsLightingActive()) rFloor->DeactivateLighting();
        const auto IsWall = [&](int pX, int pY) { return rFloor->IsWallAt(pX * 16.0f + 8.0f, pY * 16.0f + 8.0f, 0); };
        const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
        std::vector<std::pair<int, int>> tStands = { { rPlaced.mEntranceX, rPlaced.mEntranceY } };
        for (int i = 0; i < rPlaced.GetTreasureCount(); i++) {
            tStands.push_back({ rPlaced.mTreasureX[static_cast<size_t>(i)], rPlaced.mTreasureY[static_cast<size_t>(i)] });
        }
        std::set<std::pair<int, int>> tRead;
        for (const auto& rStand : tStands) {
            StandOn(rLeader, rStand.first, rStand.second);
            {
                ktest::StderrCapture tQuiet;
                Ticks(30);
            }
            ASSERT_EQ(AdventureLevel::Fetch(), rFloor) << "the party left the floor from " << rStand.first << ", " << rStand.second;
            const ktest::CanvasReadback tShot([&] { rFloor->Render(); });
            ASSERT_TRUE(tShot.IsRead());
            const float tScale = rFloor->GetCameraScale();
            // One world pixel of a tile as drawn; empty when the tile is not wholly in view.
            const auto TileOf = [&](int pX, int pY) {
                std::vector<Colour> tOut;
                for (int py = 0; py < 16; py++) {
                    for (int px = 0; px < 16; px++) {
                        const float tCX = (pX * 16.0f + px + 0.5f - rFloor->GetCameraLft()) * tScale;
                        const float tCY = (pY * 16.0f + py + 0.5f - rFloor->GetCameraTop()) * tScale;
                        if (tCX < 0.0f || tCY < 0.0f || tCX >= 1366.0f || tCY >= 768.0f) return std::vector<Colour>{};
                        tOut.push_back(tShot.WindowPixel(static_cast<int>(tCX * tShot.GetWidth() / 1366.0f),
                                                         static_cast<int>(tCY * tShot.GetHeight() / 768.0f)));
                    }
                }
                return tOut;
            };
            const auto IsPit = [&](int pX, int pY) {
                if (!IsWall(pX, pY)) return false;
                const std::vector<Colour> tTile = TileOf(pX, pY);
                return !tTile.empty() && IsBlue(tTile[10 * 16 + 8]);
            };
            for (int x = 2; x < rFloor->GetMapWidth() - 2; x++) {
                for (int y = 2; y < rFloor->GetMapHeight() - 2; y++) {
                    if (tRead.count({ x, y })) continue;
                    const std::vector<Colour> tTile = TileOf(x, y);
                    if (tTile.empty() || !IsWall(x, y)) continue;
                    tRead.insert({ x, y });
                    // The middle columns of the tile's top rows.
                    const auto Row = [&](int pRow) { return std::vector<Colour>(tTile.begin() + pRow * 16 + 4, tTile.begin() + pRow * 16 + 12); };
                    if (IsPit(x, y) && !IsPit(x, y - 1)) {
                        tPits++;
                        int tNavy = 0;
                        for (int tRow = 0; tRow < 5; tRow++) {
                            for (const Colour& rPixel : Row(tRow)) tNavy += IsBlue(rPixel) ? 1 : 0;
                        }
                        EXPECT_EQ(tNavy, 0) << "the pit at " << x << ", " << y << " shows no face below its north edge";
                    } else if (!IsPit(x, y) && !IsWall(x, y - 1) && !IsWall(x, y + 1)) {
                        tWalls++;
                        int tTop = 0;
                        for (const Colour& rPixel : Row(0)) tTop += Near(rPixel, cxLip) ? 1 : 0;
                        EXPECT_EQ(tTop, 8) << "the wall under floor at " << x << ", " << y << " shows no top";
                    }
                }
            }
        }
    }
    EXPECT_GT(tPits, 3);
    EXPECT_GT(tWalls, 3);
}

// A pit is sheer: the leader walking into one from the floor beside it stops at the brink,
// and the activate key there says that the way down is a ladder, instead of doing nothing.
// The pits tried are those nearest the entrance, clear of the golems.
TEST_F(SampleRandomLevel, AFacedPitSaysTheWayDownIsALadder)
{
    int tFaced = 0;
    for (unsigned tSeed : { 7u, 42u }) {
        SCOPED_TRACE("srand " + std::to_string(tSeed));
        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFloor = EnterFloor(tSeed, rLeader);
        ASSERT_NE(rFloor, nullptr);
        const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
        const auto IsOpen = [&](int pX, int pY) { return !rFloor->GetClipAt(pX * 16.0f + 8.0f, pY * 16.0f + 8.0f, 0.0f); };
        // Each pit beside the floor, with the floor tile the leader stands on and the key
        // that walks it toward the pit.
        struct Brink {
            int mPitX, mPitY, mStandX, mStandY;
            SDL_Scancode mKey;
            int mFacing;
        };
        std::vector<Brink> tBrinks;
        for (int i = 0; i < rPlaced.GetPitCount(); i++) {
            const int tX = rPlaced.mPitX[static_cast<size_t>(i)];
            const int tY = rPlaced.mPitY[static_cast<size_t>(i)];
            EXPECT_FALSE(IsOpen(tX, tY)) << tX << ", " << tY;
            EXPECT_FALSE(tX == rPlaced.mExitX && tY == rPlaced.mExitY + 1) << "the ladder down's own tile says it is no way down";
            if (IsOpen(tX, tY + 1)) tBrinks.push_back({ tX, tY, tX, tY + 1, SDL_SCANCODE_UP, 0 });
            else if (IsOpen(tX - 1, tY)) tBrinks.push_back({ tX, tY, tX - 1, tY, SDL_SCANCODE_RIGHT, 2 });
            else if (IsOpen(tX, tY - 1)) tBrinks.push_back({ tX, tY, tX, tY - 1, SDL_SCANCODE_DOWN, 4 });
            else if (IsOpen(tX + 1, tY)) tBrinks.push_back({ tX, tY, tX + 1, tY, SDL_SCANCODE_LEFT, 6 });
            else ADD_FAILURE() << "the pit at " << tX << ", " << tY << " has no floor beside it";
        }
        ASSERT_GT(tBrinks.size(), 2u);
        const auto Distance = [&](const Brink& rB) {
            return std::hypot(rB.mStandX - rPlaced.mEntranceX, rB.mStandY - rPlaced.mEntranceY);
        };
        std::sort(tBrinks.begin(), tBrinks.end(), [&](const Brink& a, const Brink& b) { return Distance(a) < Distance(b); });
        WorldDialogue* rBox = WorldDialogue::Fetch();
        ASSERT_NE(rBox, nullptr);
        for (size_t b = 0; b < 3; b++) {
            const Brink& rBrink = tBrinks[b];
            SCOPED_TRACE("the pit at " + std::to_string(rBrink.mPitX) + ", " + std::to_string(rBrink.mPitY));
            ktest::StderrCapture tQuiet;
            rLeader->SetPositionByPixel(rBrink.mStandX * 16.0f + 4.0f, rBrink.mStandY * 16.0f + 4.0f);
            Ticks(2);
            Key(true, rBrink.mKey);
            Ticks(30);
            Key(false, rBrink.mKey);
            Ticks(2);
            ASSERT_EQ(AdventureLevel::Fetch(), rFloor);
            ASSERT_EQ(rLeader->GetFacing(), rBrink.mFacing);
            // Still on the floor tile: the pit took no step of the leader's body.
            EXPECT_EQ(static_cast<int>(rLeader->GetWorldX() + 4.0f) / 16, rBrink.mStandX) << rLeader->GetWorldX();
            EXPECT_EQ(static_cast<int>(rLeader->GetWorldY() + 4.0f) / 16, rBrink.mStandY) << rLeader->GetWorldY();
            ASSERT_FALSE(rBox->IsVisible());
            Key(true, SDL_SCANCODE_Z);
            Ticks(1);
            Key(false, SDL_SCANCODE_Z);
            Ticks(2);
            ASSERT_TRUE(rBox->IsVisible()) << "the activate key at the brink did nothing";
            std::string tSaid;
            BirchLinkedList* rLines = rBox->ResolveActiveDialogueList();
            for (int l = 0; rLines && l < rLines->GetListSize(); l++) {
                auto* rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(l));
                for (int i = 0; i < rLine->GetListSize(); i++) tSaid += static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter;
            }
            EXPECT_EQ(tSaid, "A sheer pit, far too deep to climb down. The way down is a ladder.");
            for (int i = 0; i < 10 && rBox->IsVisible(); i++) {
                for (int t = 0; t < 300 && rBox->HasTextFlowing(); t++) Ticks(1);
                Key(true, SDL_SCANCODE_Z);
                Ticks(1);
                Key(false, SDL_SCANCODE_Z);
                Ticks(20);
            }
            ASSERT_FALSE(rBox->IsVisible());
            tFaced++;
        }
    }
    EXPECT_EQ(tFaced, 6);
}

// Every tile inside a floor drawn from the sample's texture layout shows a piece: its own
// (floor, edge, cliff, ladder or wall base) or the cap or rock that the wall below it lays over
// it, walls inside thick rock included, and pits with pits all round them. Left bare is
// only the row above the map's bottom edge, whose caps would come from the edge itself.
// The seeds are those of two floors that showed black holes among walls and pits.
TEST_F(SampleRandomLevel, EveryTileInsideAFloorShowsAPiece)
{
    for (const int tSeed : { 191146141, 1530816905, 7, 42 }) {
        SCOPED_TRACE("seed " + std::to_string(tSeed));
        AdventureLevelGenerator* rGenerator = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuildFloor(tSeed, rGenerator));
        // Slots 0 to 4 draw on their own tile, 5 to 7 on the tile above.
        constexpr uint16_t cxOwnSlots = 0x1F;
        constexpr uint16_t cxRaisedSlots = 0xE0;
        std::string tBare;
        int tBareCount = 0;
        for (int x = 1; x <= rGenerator->GetWidth() - 2; x++) {
            for (int y = 1; y <= rGenerator->GetHeight() - 3; y++) {
                const bool tShows = (rGenerator->GetTile(x, y)->mPieceFlags & cxOwnSlots) != 0 ||
                                    (rGenerator->GetTile(x, y + 1)->mPieceFlags & cxRaisedSlots) != 0;
                if (tShows) continue;
                if (tBareCount++ < 5) tBare += " " + std::to_string(x) + "," + std::to_string(y);
            }
        }
        EXPECT_EQ(tBareCount, 0) << "bare tiles:" << tBare;
    }
}

// Every pit tile of a floor drawn from the sample's texture layout is covered by its
// pieces: each of its pixels shows a pixel of the pit art, solid and not black, so no
// part of a pit lets the empty black screen through. The seeds are those of floors whose
// pits showed black squares among pits on all four sides, and of the exit pit's middle.
TEST_F(SampleRandomLevel, EveryPitTileIsCoveredByItsPieces)
{
    // The texture map as packed, rows bottom first.
    ktest::ValueGuard<bool> tNoPadding(BirchBitmap::xPadSpriteForEdging, false);
    BirchLumpManager tArchive;
    tArchive.Open("Data/RandomLevel.blf");
    ASSERT_TRUE(tArchive.IsFileOpen());
    std::unique_ptr<BirchBitmapPrecache, void (*)(BirchBitmapPrecache*)> tRecord(
        tArchive.GetImageData("DungeonTiles"), [](BirchBitmapPrecache* p) {
            if (!p) return;
            free(p->mPayload);
            free(p->mHitboxes);
            free(p);
        });
    ASSERT_NE(tRecord, nullptr);
    int tWidth = tRecord->mWidth;
    int tHeight = tRecord->mHeight;
    uint32_t tLength = tRecord->mDataSize;
    const uint8_t* rPixels = BirchBitmap::GetDataFrom(tRecord->mPayload, tWidth, tHeight, tRecord->mCompressionType, tLength);
    ASSERT_EQ(rPixels, tRecord->mPayload) << "a raw image";
    // Solid and not black: the pixel at x, y from the image's top-left corner.
    const auto IsShown = [&](int pX, int pY) {
        if (pX < 0 || pY < 0 || pX >= tWidth || pY >= tHeight) return false;
        const uint8_t* rPixel = rPixels + (static_cast<size_t>(tHeight - 1 - pY) * tWidth + pX) * 4;
        return rPixel[3] == 255 && (rPixel[0] != 0 || rPixel[1] != 0 || rPixel[2] != 0);
    };

    for (const int tSeed : { 254634197, 1796833246, 191146141, 7, 42 }) {
        SCOPED_TRACE("seed " + std::to_string(tSeed));
        AdventureLevelGenerator* rGenerator = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuildFloor(tSeed, rGenerator));
        std::string tHoles;
        int tPits = 0;
        for (int x = 1; x <= rGenerator->GetWidth() - 2; x++) {
            for (int y = 1; y <= rGenerator->GetHeight() - 2; y++) {
                if (!rGenerator->IsPitTile(x, y)) continue;
                tPits++;
                const ALGTile& rTile = *rGenerator->GetTile(x, y);
                // Slots 0 to 4 draw on the tile itself, each texel picked as the drawing
                // picks it: the middle of the screen pixel across the piece.
                int tShown = 0;
                for (int py = 0; py < 16; py++) {
                    for (int px = 0; px < 16; px++) {
                        bool tCovered = false;
                        for (int tSlot = 0; tSlot < 5 && !tCovered; tSlot++) {
                            if (!rTile.HasPiece(tSlot)) continue;
                            const TwoDimensionReal& rPiece = rTile.mSlots[tSlot];
                            const float tLeft = rPiece.mLft * tWidth;
                            const float tTop = (1.0f - rPiece.mTop) * tHeight;
                            const float tRight = rPiece.mRgt * tWidth;
                            const float tBottom = (1.0f - rPiece.mBot) * tHeight;
                            const float tU = tLeft + (px + 0.5f) / 16.0f * (tRight - tLeft);
                            const float tV = tTop + (py + 0.5f) / 16.0f * (tBottom - tTop);
                            tCovered = IsShown(static_cast<int>(std::floor(tU)), static_cast<int>(std::floor(tV)));
                        }
                        tShown += tCovered ? 1 : 0;
                    }
                }
                if (tShown != 256) tHoles += " " + std::to_string(x) + "," + std::to_string(y) + " (" + std::to_string(256 - tShown) + " pixels)";
            }
        }
        EXPECT_GT(tPits, 9);
        EXPECT_EQ(tHoles, "") << "pit tiles that show the empty screen";
    }
}

// As the party sees it: on the floor the sample builds from a seed, a pit with pits on all
// four sides is drawn as pit, without a single black pixel of the empty screen in it. The
// floor is the second one down, whose seed the script keeps in a variable.
TEST_F(SampleRandomLevel, PitsWithPitsAllRoundAreDrawnAsPit)
{
    ktest::ValueGuard<bool> tNoActors(TilemapActor::xAllowRender, false);
    ktest::ValueGuard<bool> tNoCones(TilemapActor::xRenderViewcone, false);
    const ktest::FieldFrameDisplayScope tDisplay(683, 384);
    ASSERT_TRUE(tDisplay.IsReady());
    StartUpQuietly();
    for (const int tSeed : { 254634197, 1796833246 }) {
        SCOPED_TRACE("seed " + std::to_string(tSeed));
        // The pits with pits on all four sides, from the sample's generator script.
        std::vector<std::pair<int, int>> tPits;
        {
            AdventureLevelGenerator* rGenerator = nullptr;
            ASSERT_NO_FATAL_FAILURE(BuildFloor(tSeed, rGenerator));
            for (int x = 1; x <= rGenerator->GetWidth() - 2; x++) {
                for (int y = 1; y <= rGenerator->GetHeight() - 2; y++) {
                    if (rGenerator->IsPitTile(x, y) && rGenerator->IsPitTile(x - 1, y) && rGenerator->IsPitTile(x + 1, y) &&
                        rGenerator->IsPitTile(x, y - 1) && rGenerator->IsPitTile(x, y + 1)) {
                        tPits.push_back({ x, y });
                    }
                }
            }
        }
        ASSERT_FALSE(tPits.empty());

        TilemapActor* rLeader = nullptr;
        AdventureLevel* rFirst = EnterFloor(1, rLeader);
        ASSERT_NE(rFirst, nullptr);
        {
            ktest::StderrCapture tQuiet;
            const std::string tKeep = "VM_SetVar('Root/Variables/Chapter5/Scenes/iMinesFloorSeed2', 'S', '" + std::to_string(tSeed) + "')";
            ASSERT_TRUE(mLua->LoadLuaString(tKeep.c_str()) && mLua->ExecuteLoadedFile());
            rFirst->SetTransitionDestination("RANDOMLEVEL", "Nonexistant");
            for (int i = 0; i < 40 && AdventureLevel::Fetch() == rFirst; i++) Ticks(1);
            Ticks(2);
        }
        AdventureLevel* rFloor = AdventureLevel::Fetch();
        ASSERT_NE(rFloor, nullptr);
        ASSERT_NE(rFloor, rFirst);
        ASSERT_EQ(AdventureLevelGenerator::xLastSeed, tSeed);
        if (rFloor->IsLightingActive()) rFloor->DeactivateLighting();

        std::string tBlack;
        for (const auto& rPit : tPits) {
            // The camera on the pit: the leader stands there for the shot and is not drawn.
            rLeader->SetPositionByPixel(rPit.first * 16.0f, rPit.second * 16.0f);
            {
                ktest::StderrCapture tQuiet;
                Ticks(30);
            }
            ASSERT_EQ(AdventureLevel::Fetch(), rFloor);
            const ktest::CanvasReadback tShot([&] { rFloor->Render(); });
            ASSERT_TRUE(tShot.IsRead());
            const float tScale = rFloor->GetCameraScale();
            int tBlackPixels = 0;
            int tRead = 0;
            for (int py = 0; py < 16; py++) {
                for (int px = 0; px < 16; px++) {
                    const float tCX = (rPit.first * 16.0f + px + 0.5f - rFloor->GetCameraLft()) * tScale;
                    const float tCY = (rPit.second * 16.0f + py + 0.5f - rFloor->GetCameraTop()) * tScale;
                    if (tCX < 0.0f || tCY < 0.0f || tCX >= 1366.0f || tCY >= 768.0f) continue;
                    tRead++;
                    const std::array<int, 3> tPixel = tShot.WindowPixel(static_cast<int>(tCX * tShot.GetWidth() / 1366.0f),
                                                                         static_cast<int>(tCY * tShot.GetHeight() / 768.0f));
                    if (tPixel[0] == 0 && tPixel[1] == 0 && tPixel[2] == 0) tBlackPixels++;
                }
            }
            EXPECT_EQ(tRead, 256) << "the pit at " << rPit.first << ", " << rPit.second << " is in view";
            if (tBlackPixels > 0) tBlack += " " + std::to_string(rPit.first) + "," + std::to_string(rPit.second) + " (" + std::to_string(tBlackPixels) + " pixels)";
        }
        EXPECT_EQ(tBlack, "") << "pits drawn with black in them";
    }
}

TEST_F(SampleRandomLevel, BlackoutPiecesOfTheWallTableArePlainBlack)
{
    // The sample's own generator script: its texture layout, then its wall table.
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Adventure/System/901 Random Level Generator.lua");
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    RootLevel* rActive = mMaps->GetActiveLevel();
    ASSERT_TRUE(rActive && rActive->IsOfType(AdventureLevelGenerator::cxTypeCode));
    const auto* rGenerator = static_cast<const AdventureLevelGenerator*>(rActive);
    std::set<const TwoDimensionReal*> tPieces;
    for (int i = 0; i < WallGrid::cxEntriesTotal; i++) {
        if (const TwoDimensionReal* rPiece = rGenerator->GetWallGridEntry(i).rBlackoutPiece) tPieces.insert(rPiece);
    }
    // A wall buried in walls takes no base of its own, the rock laid by the wall below covers
    // it; a blackout of its own would be drawn over the wall above it, which may be the
    // one bounding a floor.
    const WallGrid& rBuried = rGenerator->GetWallGridEntry(WallGrid::cxEntriesTotal - 1);
    ASSERT_EQ(rBuried.mMatchKey, 511);
    EXPECT_EQ(rBuried.rBasePiece, nullptr) << "walls buried in walls show bricks";
    EXPECT_EQ(rBuried.rBlackoutPiece, nullptr) << "walls buried in walls black out the wall above them";

    // The texture map as packed, rows bottom first.
    ktest::ValueGuard<bool> tNoPadding(BirchBitmap::xPadSpriteForEdging, false);
    BirchLumpManager tArchive;
    tArchive.Open("Data/RandomLevel.blf");
    ASSERT_TRUE(tArchive.IsFileOpen());
    BirchBitmapPrecache* tRecord = tArchive.GetImageData("DungeonTiles");
    ASSERT_NE(tRecord, nullptr);
    int tWidth = tRecord->mWidth;
    int tHeight = tRecord->mHeight;
    uint32_t tLength = tRecord->mDataSize;
    const uint8_t* rPixels = BirchBitmap::GetDataFrom(tRecord->mPayload, tWidth, tHeight, tRecord->mCompressionType, tLength);
    ASSERT_EQ(rPixels, tRecord->mPayload) << "a raw image";

    // Every pixel a piece draws from, counted from the image's top-left corner.
    for (const TwoDimensionReal* rPiece : tPieces) {
        const int tLeft = static_cast<int>(std::floor(rPiece->mLft * tWidth));
        const int tRight = static_cast<int>(std::ceil(rPiece->mRgt * tWidth));
        const int tTop = static_cast<int>(std::floor(rPiece->mTop * tHeight));
        const int tBottom = static_cast<int>(std::ceil(rPiece->mBot * tHeight));
        ASSERT_TRUE(tLeft >= 0 && tTop >= 0 && tRight <= tWidth && tBottom <= tHeight);
        int tNotBlack = 0;
        for (int y = tTop; y < tBottom; y++) {
            for (int x = tLeft; x < tRight; x++) {
                const uint8_t* rPixel = rPixels + (static_cast<size_t>(tHeight - 1 - y) * tWidth + x) * 4;
                if (rPixel[0] != 0 || rPixel[1] != 0 || rPixel[2] != 0 || rPixel[3] != 255) tNotBlack++;
            }
        }
        EXPECT_EQ(tNotBlack, 0) << "the piece at pixels " << tLeft << "," << tTop << " to " << tRight << "," << tBottom;
    }
    free(tRecord->mPayload);
    free(tRecord->mHitboxes);
    free(tRecord);
}

} // namespace
