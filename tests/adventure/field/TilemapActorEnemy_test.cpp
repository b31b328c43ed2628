// Field enemies on small hand-made maps: the sight test, the spot meter, contact and
// initiative, reinforcements, patrol paths and turns, chase and the walk back, ignore
// pulses, formation, spawning with the destroyed list.
#include "adventure/field/TilemapActor.h"

#include "AdventureLevelFixture.h"
#include "FieldFixture.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/SpawnPackage.h"
#include "adventure/debug/AdventureDebug.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "world/maps/MapManager.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <vector>

namespace {

// Each test starts with a 16 by 16 level, the leader at (100, 100) on depth 0 and no enemy
// recorded as destroyed. Time moves for an enemy when the test calls its Update, so several
// enemies can stand on the map while one is measured. An enemy that has served its purpose is
// moved to another collision depth, often 7, where it no longer sees or meets the leader.
class EnemyTest : public ktest::FieldTest
{
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        mLevel = MakeLevel(16, 16);
        mPlayer = MakeActor("Player", 100, 100);
        mLevel->SetPlayerActorID(mPlayer->GetID());
        // The destroyed list is reached through the class, not through one level, so names
        // recorded by an earlier test would still be there and could keep enemies from spawning.
        AdventureLevel::GetDestroyedEnemiesList()->ClearList();
        // Touching opens a combat only once a script has named the enemy-party folder.
        ResetString(TilemapActor::xEnemyCreationPath, "Enemies/");
        // The level's own tick runs out the arrival fade; enemies stand still during it.
        for (int i = 0; i < 200 && mLevel->IsLevelTransitioning(); i++) mLevel->AdventureLevel::Update();
        // The wait above is capped at 200 ticks. A fade still running after that would hold
        // enemies still and make the later failures misleading, so the set-up stops here.
        ASSERT_FALSE(mLevel->IsLevelTransitioning());
    }
    void TearDown() override
    {
        AdventureLevel::GetDestroyedEnemiesList()->ClearList();
        FieldTest::TearDown();
    }
    // Builds an enemy that is ready to fight: a party of one Slime, and a leash at the place where
    // it starts, so a chase that is given up leads back to (pX, pY). The name serves both as the
    // actor's name and as the name passed to enemy mode. Facing 0 is north and each step turns 45
    // degrees clockwise, so 2 is east, 4 south and 6 west.
    TilemapActor* MakeEnemy(const char* pName, float pX, float pY, int pFacing)
    {
        TilemapActor* tEnemy = MakeActor(pName, pX, pY);
        tEnemy->ActivateEnemyMode(pName);
        tEnemy->SetFacing(pFacing);
        tEnemy->AddCombatEnemy("Slime");
        tEnemy->SetLeashingPoint(pX, pY);
        return tEnemy;
    }
    // Can be null while no combat screen exists, which is why tests that expect no contact check
    // the pointer before asking whether it is visible.
    AdventureCombatUI* Combat() { return AdventureCombatUI::Fetch(); }

    ktest::GridLevel* mLevel = nullptr;
    TilemapActor* mPlayer = nullptr;
    ktest::LevelStaticsGuard mStatics;
    // Starts each test with camouflage off and puts the earlier value back afterwards, so a test
    // may switch it on and leave it on.
    ktest::ValueGuard<bool> mCamouflage{AdventureDebug::xCamouflageMode, false};
};

TEST_F(EnemyTest, SightTable)
{
    const struct
    {
        float mX, mY;
        int mFacing;
        int mDepth;
        bool mCamouflage;
        bool mWall;
        bool mSeen;
    } tCases[] = {
        { 40, 100, 2, 0, false, false, true },   // 60 px east-facing, straight ahead
        { 19, 100, 2, 0, false, false, false },  // 81 px: beyond the view distance
        { 100, 30, 4, 0, false, false, true },   // south-facing, player below
        { 100, 30, 0, 0, false, false, false },  // north-facing, player behind
        { 160, 100, 2, 0, false, false, false }, // east-facing, player to the west
        { 160, 100, 6, 0, false, false, true },  // west-facing across 180
        { 40, 60, 2, 0, false, false, true },    // 33.7 degrees off east: inside 60
        { 50, 50, 2, 0, false, false, true },    // 45 degrees off east: inside 60
        { 40, 100, 2, 1, false, false, false },  // another depth
        { 40, 100, 2, 0, true, false, false },   // camouflage
        { 40, 100, 2, 0, false, true, false },   // a wall between
    };
    for (const auto& rCase : tCases) {
        TilemapActor* tEnemy = MakeEnemy("Watcher", rCase.mX, rCase.mY, rCase.mFacing);
        tEnemy->SetCollisionDepth(rCase.mDepth);
        AdventureDebug::xCamouflageMode = rCase.mCamouflage;
        ktest::GridLevel* rWalls = mLevel;
        // The block covers x 70 to 74 and y 90 to 120, across the straight line from the enemy at
        // x 40 to the leader at x 100. Nothing lifts it again, so the wall row has to stay last in
        // the table.
        if (rCase.mWall) rWalls->BlockPixels(70, 90, 4, 30);
        // Used for the trace alone. The 4 added to each difference aims at a point inside the
        // leader: from (50, 50) both differences are 54, which gives 45 degrees.
        const float tBearing = atan2f(100.0f - rCase.mY + 4.0f, 100.0f - rCase.mX + 4.0f) * 57.29578f;
        SCOPED_TRACE(tBearing);
        EXPECT_EQ(tEnemy->IsPlayerInSightCone(), rCase.mSeen) << rCase.mX << "," << rCase.mY;
        tEnemy->SetCollisionDepth(7);
        AdventureDebug::xCamouflageMode = false;
    }
}

TEST_F(EnemyTest, ConeEdgesAcrossZero)
{
    TilemapActor* tEnemy = MakeEnemy("Watcher", 40, 100, 2);
    // Bearing about 0; a view angle of 300 reaches 360 at its edge, of 299 only 359.
    tEnemy->SetViewAngle(300.0f);
    // Four pixels up cancels the 4 that the bearing adds to the height: 96 - 100 + 4 = 0, so the
    // leader lies at bearing 0 exactly and the cone's 60 degree edge can be tested to the degree.
    mPlayer->SetPositionByPixel(100, 96);
    EXPECT_TRUE(tEnemy->IsPlayerInSightCone());
    // The same direction as 300, written as a negative angle; -60 + 60 reaches 0 without crossing
    // 360.
    tEnemy->SetViewAngle(-60.0f);
    EXPECT_TRUE(tEnemy->IsPlayerInSightCone());
    // The edge is at 250 + 60 = 310, which leaves the leader 50 degrees outside.
    tEnemy->SetViewAngle(250.0f);
    EXPECT_FALSE(tEnemy->IsPlayerInSightCone());
}

TEST_F(EnemyTest, SpotMeterRatesAndDecay)
{
    // 15 pixels: 1 at once, then 4 a tick; chases 11 ticks later.
    TilemapActor* tNear = MakeEnemy("Near", 85, 100, 2);
    tNear->Update();
    EXPECT_EQ(tNear->GetSpotMeter(), 1);
    int tTicks = 0;
    while (tNear->GetEnemyState() != TilemapActor::cxStateChasing && tTicks < 100) {
        tNear->Update();
        tTicks++;
    }
    // The chase starts when the meter reaches 45: 1 from the first tick, then 11 ticks of 4. After
    // 10 of them it stands at 41, one tick short.
    EXPECT_EQ(tTicks, 11);
        tNear->SetCollisionDepth(7);

    TilemapActor* tFar = MakeEnemy("Far", 40, 100, 2);
    tFar->Update();
    EXPECT_EQ(tFar->GetSpotMeter(), 1);
    tTicks = 0;
    while (tFar->GetEnemyState() != TilemapActor::cxStateChasing && tTicks < 100) {
        tFar->Update();
        tTicks++;
    }
    // At 60 pixels the meter gains 1 a tick, so the same 45 takes 1 + 44 ticks.
    EXPECT_EQ(tTicks, 44);

    // Decay: held 45 ticks, then one less every third tick.
    tFar->SetEnemyState(TilemapActor::cxStateLookAround);
    tFar->SetSpotMeter(20);
    // Moving the leader to another depth hides it without changing the distance, so the meter can
    // do nothing but hold and then fall.
    mPlayer->SetCollisionDepth(3);
    for (int i = 0; i < 45; i++) tFar->Update();
    EXPECT_EQ(tFar->GetSpotMeter(), 20);
    for (int i = 0; i < 6; i++) tFar->Update();
    // Six ticks past the hold take off 6 / 3 = 2.
    EXPECT_EQ(tFar->GetSpotMeter(), 18);
}

TEST_F(EnemyTest, ContactAtSevenNineButNotEight)
{
    // The leader is at x 100, so the gap is 7.9 pixels, just inside the contact range of 8.
    TilemapActor* tEnemy = MakeEnemy("Toucher", 92.1f, 100, 2);
    tEnemy->SetStateTimer(0);
    // Looking away, so the meter stays 0.
    tEnemy->SetFacing(6);
    tEnemy->SetEnemyState(TilemapActor::cxStateLookAround);
    tEnemy->Update();
    // Contact is what should bring up the combat screen, so the pointer is checked before the
    // lines below use it.
    ASSERT_NE(Combat(), nullptr);
    EXPECT_TRUE(Combat()->IsVisible());
    EXPECT_TRUE(Combat()->PlayerGetsInitiativeBonus());
    // 0 turns means that the enemy that was touched is in the fight from the start; -1 would mean
    // that it does not take part.
    EXPECT_EQ(Combat()->GetWorldReferenceTurns(tEnemy), 0);
    EXPECT_EQ(tEnemy->GetAlertBlinkTimer(), 45);
    EXPECT_TRUE(mLevel->IsPulsing());
}

TEST_F(EnemyTest, ContactAtEightDoesNothingAndChasersGiveNoInitiative)
{
    // A gap of exactly 8 pixels does not count: contact needs less than 8. The move to x 93 below
    // makes it 7.
    TilemapActor* tEnemy = MakeEnemy("Toucher", 92.0f, 100, 6);
    tEnemy->SetEnemyState(TilemapActor::cxStateLookAround);
    tEnemy->Update();
    EXPECT_FALSE(Combat()->IsVisible());
    tEnemy->SetPositionByPixel(93.0f, 100.0f);
    tEnemy->SetEnemyState(TilemapActor::cxStateChasing);
    // With a full meter and the chasing state the enemy knows of the leader, so touching it gives
    // no bonus, even though it faces away as in the test before.
    tEnemy->SetSpotMeter(45);
    tEnemy->SetFacing(6);
    tEnemy->Update();
    EXPECT_TRUE(Combat()->IsVisible());
    EXPECT_FALSE(Combat()->PlayerGetsInitiativeBonus());
}

TEST_F(EnemyTest, NoContactBeforeAnEnemyPathIsSet)
{
    // The text "Unset" and a null pointer both have to count as no folder. The cast gives the two
    // entries one type, without which the braced list could not be deduced.
    for (const char* tPath : { "Unset", static_cast<const char*>(nullptr) }) {
        ResetString(TilemapActor::xEnemyCreationPath, tPath);
        TilemapActor* tEnemy = MakeEnemy(tPath ? "Toucher" : "Other", 93.0f, 100, 6);
        TilemapActor* tNear = MakeEnemy(tPath ? "Near" : "Near2", 100, 130, 0);
        tEnemy->SetEnemyState(TilemapActor::cxStateLookAround);
        // A value far above any distance on this map, so a write by the enemy's tick would show in
        // the check below.
        AdventureLevel::xClosestEnemy = 10000.0f;
        tEnemy->Update();
        EXPECT_FALSE(Combat() && Combat()->IsVisible());
        EXPECT_EQ(tEnemy->GetAlertBlinkTimer(), 0);
        // Without a folder no enemy counts towards the music either.
        EXPECT_FLOAT_EQ(AdventureLevel::xClosestEnemy, 10000.0f);
        // Called directly because no contact opens a combat here, and it is the opening of a
        // combat that otherwise asks the nearby enemies to join.
        tNear->ComputeReinforcement();
        EXPECT_EQ(tNear->GetAlertBlinkTimer(), 0);
        // Enemies still see and chase.
        for (int i = 0; i < 60 && tNear->GetEnemyState() != TilemapActor::cxStateChasing; i++) tNear->Update();
        EXPECT_EQ(tNear->GetEnemyState(), TilemapActor::cxStateChasing);
        tEnemy->SetCollisionDepth(7);
        tNear->SetCollisionDepth(7);
    }
}

TEST_F(EnemyTest, ReinforcementAtOnceAfterOneTurnOrNever)
{
    // The opener stands 7 pixels from the leader. The others are 45.5, 100.5 and 170 pixels away,
    // one for each outcome: joins at once, joins after one turn, stays out. Close and Middle are
    // turned east, so neither is looking at the leader to the north of them.
    TilemapActor* tOpener = MakeEnemy("Opener", 93, 100, 6);
    TilemapActor* tClose = MakeEnemy("Close", 100, 137.5f + 8.0f, 0);
    TilemapActor* tMiddle = MakeEnemy("Middle", 100, 100 + 92.5f + 8.0f, 0);
    TilemapActor* tFar = MakeEnemy("Far", 100 + 170.0f, 100, 6);
    tClose->SetFacing(2);
    tMiddle->SetFacing(2);
    const float tMiddleY = tMiddle->GetWorldY();
    tOpener->SetEnemyState(TilemapActor::cxStateLookAround);
    // The opener's tick is the only one run, so whatever the other three show was set by the
    // contact itself.
    tOpener->Update();
    ASSERT_TRUE(Combat()->IsVisible());
    EXPECT_EQ(Combat()->GetWorldReferenceTurns(tClose), 0);
    EXPECT_EQ(tClose->GetAlertBlinkTimer(), 45);
    EXPECT_EQ(Combat()->GetWorldReferenceTurns(tMiddle), 1);
    EXPECT_EQ(tMiddle->GetReinforcementTurns(), 1);
    // An enemy that is due later is only marked: it neither moves nor turns toward the leader when
    // the combat opens.
    EXPECT_FLOAT_EQ(tMiddle->GetWorldY(), tMiddleY);
    EXPECT_EQ(tMiddle->GetFacing(), 2);
    EXPECT_EQ(Combat()->GetWorldReferenceTurns(tFar), -1);
}

TEST_F(EnemyTest, PatrolPathsAndTurnTowardThreeFifty)
{
    TilemapActor* tEnemy = MakeEnemy("Patrol", 40, 40, 0);
    tEnemy->ActivatePatrolMode("A|B|");
    EXPECT_EQ(tEnemy->GetPatrolNodeCount(), 2);
    EXPECT_STREQ(tEnemy->GetPatrolNodeName(1), "B");
    // A name counts once a bar closes it, so without the last bar B is dropped and one node is
    // left.
    tEnemy->ActivatePatrolMode("A|B");
    EXPECT_EQ(tEnemy->GetPatrolNodeCount(), 1);
    tEnemy->ActivatePatrolMode("Null");
    EXPECT_FALSE(tEnemy->IsPatrolling());

    // A node at a bearing of about 350 degrees from the enemy: it turns clockwise
    // from north and stops at east, 10 degrees off, instead of spinning.
    mLevel->AddPatrolNode("N", 138, 20, 4, 4);
    // Puts the leader out of sight, so that spotting it cannot cut the turn short.
    mPlayer->SetCollisionDepth(5);
    tEnemy->ActivatePatrolMode("N|");
    tEnemy->SetEnemyState(TilemapActor::cxStatePatrolTurn);
    tEnemy->SetStateTimer(1);
    int tTicks = 0;
    // The cap ends a turn that keeps spinning; the state check below then fails instead of the
    // test hanging.
    while (tEnemy->GetEnemyState() == TilemapActor::cxStatePatrolTurn && tTicks < 2000) {
        tEnemy->Update();
        tTicks++;
    }
    EXPECT_EQ(tEnemy->GetEnemyState(), TilemapActor::cxStateIdle);
    EXPECT_EQ(tEnemy->GetFacing(), 2);

    // From facing 1 (315 degrees) toward a node at about 10 degrees: the turn goes the
    // long way, anticlockwise through 270, 225 ... and stops facing east.
    mLevel->AddPatrolNode("E", 136, 55, 4, 4);
    tEnemy->ActivatePatrolMode("E|");
    tEnemy->SetFacing(1);
    tEnemy->SetEnemyState(TilemapActor::cxStatePatrolTurn);
    tEnemy->SetStateTimer(1);
    std::vector<int> tFacings;
    for (int i = 0; i < 2000 && tEnemy->GetEnemyState() == TilemapActor::cxStatePatrolTurn; i++) {
        tEnemy->Update();
        // Records a facing when it differs from the last one, so ticks spent waiting between two
        // steps leave no repeats.
        if (tFacings.empty() || tFacings.back() != tEnemy->GetFacing()) tFacings.push_back(tEnemy->GetFacing());
    }
    // The list opens with 0 and not 1 because the timer of 1 runs out on the first tick, before
    // anything is recorded. From 315 degrees the steps go 270, 225, 180, 135, 90, 45, 0, and 0 is
    // close enough to 10 to stop.
    EXPECT_EQ(tFacings, (std::vector<int>{ 0, 7, 6, 5, 4, 3, 2 }));
    EXPECT_EQ(tEnemy->GetEnemyState(), TilemapActor::cxStateIdle);
}

TEST_F(EnemyTest, ChaseRangesAndWalkBack)
{
    for (bool tRelentless : { false, true }) {
        // The x terms cancel, which leaves the enemy at (100, 240), 140 pixels below the leader.
        // At that range an ordinary chaser gives up on its first tick and a relentless one goes
        // on.
        TilemapActor* tEnemy = MakeEnemy(tRelentless ? "Hound" : "Pup", 100 - 140.0f + 140.0f, 100 + 140.0f, 0);
        tEnemy->SetRelentless(tRelentless);
        tEnemy->SetEnemyState(TilemapActor::cxStateChasing);
        tEnemy->Update();
        EXPECT_EQ(tEnemy->GetEnemyState(), tRelentless ? TilemapActor::cxStateChasing : TilemapActor::cxStateGivingUp);
        tEnemy->SetCollisionDepth(7);
    }
    TilemapActor* tEnemy = MakeEnemy("Runner", 100, 160, 0);
    tEnemy->SetEnemyState(TilemapActor::cxStateChasing);
    for (int i = 0; i < 10; i++) tEnemy->Update();
    EXPECT_LT(tEnemy->GetWorldY(), 160.0f);
    // The chase leaves a trail behind the enemy, which has to hold something before the walk back
    // is tested.
    EXPECT_GT(tEnemy->GetChaseTrail()->GetListSize(), 0);
    // A chasing enemy reports a distance of 0 whatever its real one is; here it is still well away
    // from the leader.
    EXPECT_FLOAT_EQ(AdventureLevel::xClosestEnemy, 0.0f);
    // A leader on another depth is lost at once: a single tick ends the chase.
    mPlayer->SetCollisionDepth(2);
    tEnemy->Update();
    EXPECT_EQ(tEnemy->GetEnemyState(), TilemapActor::cxStateGivingUp);
    for (int i = 0; i < 400 && tEnemy->GetEnemyState() == TilemapActor::cxStateGivingUp; i++) tEnemy->Update();
    EXPECT_EQ(tEnemy->GetEnemyState(), TilemapActor::cxStateIdle);
    // The walk ends near the leash at y 160, not on it to the pixel, so a small difference is
    // allowed.
    EXPECT_NEAR(tEnemy->GetWorldY(), 160.0f, 1.5f);
}

// A leash point that a script or map put past the int range is walked toward, held at
// the far edge of the pixel range, not turned into some other point.
TEST_F(EnemyTest, WalkBackTowardALeashPastTheIntRange)
{
    mPlayer->SetCollisionDepth(2);
    TilemapActor* tEnemy = MakeEnemy("Stray", 100, 200, 0);
    // 3.0e9 lies above the largest 32-bit int, 2147483647, and C++ does not define the conversion
    // of such a float. A result at the negative end would send the enemy west, which the check on
    // x catches.
    tEnemy->SetLeashingPoint(3.0e9f, 200.0f);
    tEnemy->SetEnemyState(TilemapActor::cxStateGivingUp);
    tEnemy->SetStateTimer(15);
    for (int i = 0; i < 10; i++) tEnemy->Update();
    EXPECT_GT(tEnemy->GetWorldX(), 100.0f);
    // The leash has the enemy's own height, so a correct walk runs level and leaves y untouched.
    EXPECT_FLOAT_EQ(tEnemy->GetWorldY(), 200.0f);
}

TEST_F(EnemyTest, HiddenLeaderIsNeitherSpottedNorTouched)
{
    // In an invisibility zone: not spotted, a chase is given up, touching does nothing.
    AdventureLevel::xIsPlayerInInvisZone = true;
    // The same place and facing that the sight table lists as seen, so the zone alone keeps the
    // meter at 0.
    TilemapActor* tWatcher = MakeEnemy("Watcher", 40, 100, 2);
    for (int i = 0; i < 10; i++) tWatcher->Update();
    EXPECT_EQ(tWatcher->GetSpotMeter(), 0);
    tWatcher->SetEnemyState(TilemapActor::cxStateChasing);
    tWatcher->Update();
    EXPECT_EQ(tWatcher->GetEnemyState(), TilemapActor::cxStateGivingUp);
    tWatcher->SetCollisionDepth(7);
    TilemapActor* tToucher = MakeEnemy("Toucher", 93.0f, 100, 6);
    tToucher->Update();
    EXPECT_FALSE(Combat() && Combat()->IsVisible());
    tToucher->SetCollisionDepth(7);
    // Cleared by hand before the second half, so that what follows depends on camouflage alone.
    AdventureLevel::xIsPlayerInInvisZone = false;

    // Camouflage: never seen, but a chase under way goes on.
    AdventureDebug::xCamouflageMode = true;
    TilemapActor* tHound = MakeEnemy("Hound", 40, 100, 2);
    for (int i = 0; i < 10; i++) tHound->Update();
    EXPECT_EQ(tHound->GetSpotMeter(), 0);
    tHound->SetEnemyState(TilemapActor::cxStateChasing);
    const float tRange = tHound->GetRangeToPlayer();
    for (int i = 0; i < 5; i++) tHound->Update();
    EXPECT_EQ(tHound->GetEnemyState(), TilemapActor::cxStateChasing);
    // Staying in the chasing state is not enough; the enemy also has to close in by more than 2
    // pixels in 5 ticks.
    EXPECT_LT(tHound->GetRangeToPlayer(), tRange - 2.0f);
}

TEST_F(EnemyTest, DyingEnemySpinsAndLeavesOnTheFortySeventhTick)
{
    TilemapActor* tEnemy = MakeEnemy("Goner", 20, 20, 0);
    tEnemy->BeginDying();
    for (int i = 0; i < 46; i++) tEnemy->Update();
    EXPECT_FALSE(tEnemy->IsSelfDestructing());
    tEnemy->Update();
    EXPECT_TRUE(tEnemy->IsSelfDestructing());
}

TEST_F(EnemyTest, PartyScriptsSceneInsteadOfBattleAndBagRefill)
{
    ktest::TempDir tDir;
    // The script stores its first argument in a global, which lets the test read back what the
    // party's script was given.
    tDir.Write("Wolf.lua", "gxWolf = LM_GetScriptArgument(0, 'N')\n");
    tDir.Write("Scenes/Ambush/Scene_Begin.lua", "gxScene = 'ran'\n");
    // The creation path ends in a slash here because the member's name is put straight after it,
    // giving the path of Wolf.lua.
    ResetString(TilemapActor::xEnemyCreationPath, (tDir.Path() + "/").c_str());
    ResetString(AdventureLevel::xRootPath, tDir.Path().c_str());
    ktest::ValueGuard<char*> tFolderGuard{AdventureCombatUI::xCutsceneFolderPath, InitializeString("/Scenes")};

    // The party's scripts run with the enemy's toughness.
    TilemapActor* tWolf = MakeActor("Wolf", 20, 20);
    tWolf->ActivateEnemyMode("Wolf");
    tWolf->AddCombatEnemy("Wolf");
    tWolf->SetToughness(3);
    // Runs the script of each party member without any contact, so the argument can be checked
    // before a combat comes into play.
    tWolf->AppendEnemiesToCombat();
    lua_getglobal(L(), "gxWolf");
    EXPECT_EQ(lua_tonumber(L(), -1), 3.0);
    // Each lua_getglobal pushes one value, so each is matched by a pop to keep the stack level.
    lua_pop(L(), 1);
    tWolf->SetCollisionDepth(7);

    // "NOBATTLE": touching runs the scene's begin script instead of opening a combat.
    TilemapActor* tAmbush = MakeActor("Ambusher", 93.0f, 100);
    tAmbush->ActivateEnemyMode("Ambusher");
    tAmbush->AddCombatEnemy("NOBATTLE");
    tAmbush->SetDefeatScene("Ambush");
    tAmbush->SetFacing(6);
    // At 7 pixels and facing away this would open a combat for an ordinary party; the scene path
    // is put together from the root, the folder and the defeat scene's name.
    tAmbush->Update();
    lua_getglobal(L(), "gxScene");
    EXPECT_STREQ(lua_tostring(L(), -1), "ran");
    lua_pop(L(), 1);
    EXPECT_FALSE(Combat() && Combat()->IsVisible());
    tAmbush->SetCollisionDepth(7);
    // The guard puts the earlier pointer back, so the string allocated for this test is freed here
    // by hand.
    free(AdventureCombatUI::xCutsceneFolderPath);

    // A bag refill pickup goes once touched, and stays gone.
    TilemapActor* tBag = MakeActor("Bag", 94.0f, 100);
    tBag->ActivateEnemyMode("STD|Map|Bag");
    tBag->ActivateBagRefillMode();
    tBag->Update();
    EXPECT_TRUE(tBag->IsSelfDestructing());
    // Being on the destroyed list under its spawn name is what keeps the bag from spawning again
    // when the level is next filled.
    EXPECT_TRUE(AdventureLevel::IsEnemyDead("STD|Map|Bag"));
}

TEST_F(EnemyTest, SceneScriptPathJoinsRootAndFolderWithOneSlash)
{
    ktest::TempDir tDir;
    // The script counts its runs, so a round that fails to find it, or runs it twice, shows up as
    // a wrong total.
    tDir.Write("Scenes/Ambush/Scene_Begin.lua", "gxScene = (gxScene or 0) + 1\n");
    ResetString(TilemapActor::xEnemyCreationPath, (tDir.Path() + "/").c_str());
    // Starting from null keeps the original string away from the ResetString calls below, so the
    // guard still has it to put back.
    ktest::ValueGuard<char*> tFolderGuard{AdventureCombatUI::xCutsceneFolderPath, nullptr};
    const struct
    {
        std::string mRoot;
        const char* mFolder;
    } cxCases[] = { { tDir.Path(), "Scenes" }, { tDir.Path() + "/", "Scenes" }, { tDir.Path(), "/Scenes" } };
    int tCase = 0;
    for (const auto& rCase : cxCases) {
        ResetString(AdventureLevel::xRootPath, rCase.mRoot.c_str());
        ResetString(AdventureCombatUI::xCutsceneFolderPath, rCase.mFolder);
        // A fresh name for each round keeps the actors apart. The increment makes tCase the number
        // of rounds so far, which is the count the script should have reached.
        const std::string tName = "Ambusher" + std::to_string(tCase++);
        TilemapActor* tAmbush = MakeActor(tName.c_str(), 93.0f, 100);
        tAmbush->ActivateEnemyMode(tName.c_str());
        tAmbush->AddCombatEnemy("NOBATTLE");
        tAmbush->SetDefeatScene("Ambush");
        tAmbush->SetFacing(6);
        tAmbush->Update();
        tAmbush->SetCollisionDepth(7);
        lua_getglobal(L(), "gxScene");
        EXPECT_EQ(lua_tonumber(L(), -1), static_cast<double>(tCase)) << rCase.mRoot << " + " << rCase.mFolder;
        lua_pop(L(), 1);
    }
    ResetString(AdventureCombatUI::xCutsceneFolderPath, nullptr);
}

TEST_F(EnemyTest, IgnorePulsesReplaceEachOther)
{
    TilemapActor* tEnemy = MakeEnemy("Guard", 40, 100, 2);
    tEnemy->AddIgnoreString("Mei");
    TilemapActor* tWanderer = MakeActor("Walker", 10, 10);
    tWanderer->ActivateWanderMode();
    mLevel->PulseIgnore("Mei");
    EXPECT_TRUE(tEnemy->IsIgnoringPlayer());
    // Names are compared by case, so "mei" does not match "Mei". The pulse also replaces the one
    // before it, which ends the ignoring.
    mLevel->PulseIgnore("mei");
    EXPECT_FALSE(tEnemy->IsIgnoringPlayer());
    // "always" works on an enemy that does not list it.
    mLevel->PulseIgnore("always");
    EXPECT_TRUE(tEnemy->IsIgnoringPlayer());
    mLevel->PulseIgnore(nullptr);
    EXPECT_FALSE(tEnemy->IsIgnoringPlayer());
    // An actor in wander mode ignores the leader even after the pulse has been cleared.
    EXPECT_TRUE(tWanderer->IsIgnoringPlayer());
    EXPECT_EQ(AdventureLevel::xLastIgnorePulse, nullptr);
}

TEST_F(EnemyTest, FormationBehindTheLeader)
{
    TilemapActor* tLeader = MakeEnemy("Leader", 100, 40, 2);
    // Asking for a place also signs the follower up, and the spread depends on how many there are.
    // All three are therefore known before any place is measured.
    tLeader->GetFollowPosition("A");
    tLeader->GetFollowPosition("B");
    const float tAngles[] = { 120.0f, 180.0f, 240.0f };
    const char* tNames[] = { "A", "B", "C" };
    tLeader->GetFollowPosition("C");
    for (int i = 0; i < 3; i++) {
        // Previous facing 0 (north): behind is south (90), spread -60, 0, +60.
        const TwoDimensionReal tPlace = tLeader->GetFollowPosition(tNames[i]);
        // The angles come out as 30, 90 and 150 degrees, 8 pixels from the leader: A at about
        // (106.9, 44), B at (100, 48), C at about (93.1, 44).
        const float tExpected = tAngles[i] - 90.0f;
        EXPECT_NEAR(tPlace.mXCenter, 100.0f + 8.0f * cosf(tExpected / 57.29578f), 0.01f);
        EXPECT_NEAR(tPlace.mYCenter, 40.0f + 8.0f * sinf(tExpected / 57.29578f), 0.01f);
    }
}

TEST_F(EnemyTest, SpawningWithTheDestroyedList)
{
    auto tRecord = [](const char* pName) {
        // The record is raw zeroed memory with no constructor run, so Initialize has to come
        // before the fields are filled. It then goes to the level, and the test does not free it.
        auto* nSpawn = static_cast<SpawnPackage*>(calloc(1, sizeof(SpawnPackage)));
        nSpawn->Initialize();
        snprintf(nSpawn->mName, sizeof(nSpawn->mName), "%s", pName);
        snprintf(nSpawn->mSpawnName, sizeof(nSpawn->mSpawnName), "STD|Map|%s", pName);
        snprintf(nSpawn->mParty, sizeof(nSpawn->mParty), "Slime");
        snprintf(nSpawn->mAppearance, sizeof(nSpawn->mAppearance), "Slime");
        snprintf(nSpawn->mIgnoreList, sizeof(nSpawn->mIgnoreList), "Mei|Odd");
        nSpawn->mDimensions.SetWH(32, 48, 16, 16);
        return nSpawn;
    };
    mLevel->RegisterEnemyPack(tRecord("Slime A"));
    mLevel->RegisterEnemyPack(tRecord("Slime B"));
    // Recorded under the spawn name, not the actor's name, and before spawning, so B is skipped
    // while A appears.
    AdventureLevel::KillEnemy("STD|Map|Slime B");
    mLevel->SpawnEnemies();
    auto* rA = static_cast<TilemapActor*>(mEntities->GetEntity("Slime A"));
    ASSERT_NE(rA, nullptr);
    EXPECT_EQ(mEntities->GetEntity("Slime B"), nullptr);
    // The leash is the middle of the spawn box: 32 + 16 / 2 = 40.
    EXPECT_FLOAT_EQ(rA->GetLeashX(), 40.0f);
    EXPECT_FALSE(AdventureLevel::IsEnemyDead("STD|Map|Slime A"));
    EXPECT_TRUE(AdventureLevel::IsEnemyDead("STD|Map|Slime B"));
    // "Odd" ends the ignore list with no bar after it, so like an unclosed patrol node it is not
    // taken in.
    mLevel->PulseIgnore("Odd");
    EXPECT_FALSE(rA->IsIgnoringPlayer());
    // A live enemy is not spawned twice.
    const int tCount = mEntities->GetEntityList()->GetListSize();
    mLevel->SpawnEnemies();
    EXPECT_EQ(mEntities->GetEntityList()->GetListSize(), tCount);

    mLevel->KillSpawnedEnemy("STD|Map|Slime A");
    EXPECT_TRUE(rA->IsSelfDestructing());
    AdventureLevel::WipeDestroyedEnemies();
    EXPECT_EQ(AdventureLevel::GetDestroyedEnemiesList()->GetListSize(), 0);

    // On "RandomLevel" every record spawns again, destroyed or not.
    AdventureLevel::KillEnemy("STD|Map|Slime B");
    mLevel->SetName("RandomLevel");
    // B is still on the list at this point; the level's name alone makes the answer false.
    EXPECT_FALSE(AdventureLevel::IsEnemyDead("STD|Map|Slime B"));
    mLevel->SpawnEnemies();
    EXPECT_NE(mEntities->GetEntity("Slime B"), nullptr);
}

TEST_F(EnemyTest, DebugWipeAndRespawn)
{
    auto* nSpawn = static_cast<SpawnPackage*>(calloc(1, sizeof(SpawnPackage)));
    nSpawn->Initialize();
    snprintf(nSpawn->mName, sizeof(nSpawn->mName), "Bat");
    snprintf(nSpawn->mSpawnName, sizeof(nSpawn->mSpawnName), "STD|Map|Bat");
    snprintf(nSpawn->mAppearance, sizeof(nSpawn->mAppearance), "Bat");
    nSpawn->mDimensions.SetWH(32, 48, 16, 16);
    mLevel->RegisterEnemyPack(nSpawn);
    mLevel->SpawnEnemies();
    auto* rBat = static_cast<TilemapActor*>(mEntities->GetEntity("Bat"));
    ASSERT_NE(rBat, nullptr);
    mLevel->Debug_WipeFieldEnemies();
    EXPECT_TRUE(rBat->IsSelfDestructing());
    EXPECT_EQ(AdventureLevel::GetDestroyedEnemiesList()->GetListSize(), 1);
    // Removes the Bat that was marked above. Until then it could still be found by name, and the
    // last check would pass without a respawn.
    mEntities->Update();
    ASSERT_EQ(mEntities->GetEntity("Bat"), nullptr);
    // A second wipe finds the name listed already and adds nothing.
    mLevel->Debug_WipeFieldEnemies();
    EXPECT_EQ(AdventureLevel::GetDestroyedEnemiesList()->GetListSize(), 1);
    // Empties the list and then spawns from the records the level has kept, so the Bat is back
    // without a separate SpawnEnemies call.
    mLevel->Debug_RespawnFieldEnemies();
    EXPECT_EQ(AdventureLevel::GetDestroyedEnemiesList()->GetListSize(), 0);
    EXPECT_NE(mEntities->GetEntity("Bat"), nullptr);
}

TEST_F(EnemyTest, SampleEnemySpotsAndChases)
{
    TilemapActor* tEnemy = MakeEnemy("Sample", 40, 100, 2);
    // From 60 pixels the meter needs 45 ticks to fill, so 60 leaves some room. The next tick has
    // to move the enemy east, toward the leader.
    for (int i = 0; i < 60 && tEnemy->GetEnemyState() != TilemapActor::cxStateChasing; i++) tEnemy->Update();
    ASSERT_EQ(tEnemy->GetEnemyState(), TilemapActor::cxStateChasing);
    const float tX = tEnemy->GetWorldX();
    tEnemy->Update();
    EXPECT_GT(tEnemy->GetWorldX(), tX);
}

} // namespace
