// The running minigame headless: course rolls, hurdles, holes, enemies and slaps,
// checkpoints, defeat and restart, quitting, the finish, the companion's delay and
// the runner's frames; keys go through the engine's tick to a game the adventure
// level hosts, as the campfire password and the script property leave it.
#include "adventure/field/AdventureLevelFixture.h"
#include "adventure/field/FieldFixture.h"

#include "adventure/menu/AdventureMenu.h"
#include "menus/entry/StringEntry.h"
#include "minigames/running/RunningMinigame.h"

#include <gtest/gtest.h>

namespace {

using ktest::FieldControlTest;

// Plays the running minigame without looking at its picture, partly by calling its Update directly
// and partly through engine ticks while an adventure level hosts it. RunningTest sets up the level
// and a controlled actor; Start gives the level a fresh game at its intro, and Running moves such
// a game on to an empty course in motion. Tests then plant cells, packs or enemies, advance time
// and compare hit points, counters and phases. Tests that press keys need engine ticks, because
// Press feeds the input through Tick.
class TickLevel : public ktest::GridLevel
{
public:
    TickLevel() : GridLevel(20, 20) {}
    // The qualified call runs the AdventureLevel tick itself, the one that hosts the minigame,
    // past any override in GridLevel.
    void Update() override { AdventureLevel::Update(); }
};

constexpr SDL_Scancode cxUp = SDL_SCANCODE_UP;
constexpr SDL_Scancode cxActivate = SDL_SCANCODE_Z;
// One key with three uses in these tests: it slaps during the run, skips the tutorial and opens
// the pause menu in the field.
constexpr SDL_Scancode cxCancel = SDL_SCANCODE_X;
constexpr SDL_Scancode cxRun = SDL_SCANCODE_LSHIFT;
constexpr SDL_Scancode cxF1 = SDL_SCANCODE_F1;

class RunningTest : public FieldControlTest
{
protected:
    void SetUp() override
    {
        FieldControlTest::SetUp();
        // A fixed seed makes the rolls repeat from run to run; tests that need a certain course
        // seed again themselves.
        srand(7);
        mLevel = new TickLevel();
        mMaps->ReceiveLevel(mLevel);
        mPlayer = MakeActor("Mei", 80.0f, 80.0f);
        mLevel->SetControlEntityID(static_cast<unsigned int>(mPlayer->GetID()));
        Ticks(25);
    }
    void Ticks(int pCount)
    {
        for (int i = 0; i < pCount; i++) Tick();
    }
    // The key goes up after the tick, so the game learns of the release on the following one. Two
    // presses in a row therefore need a Tick between them to count as separate.
    void Press(SDL_Scancode pKey)
    {
        Key(true, pKey);
        Tick();
        Key(false, pKey);
    }
    // A game started as its starters start it, hosted by the level.
    RunningMinigame* Start()
    {
        auto* nGame = new RunningMinigame();
        nGame->Construct();
        nGame->AssemblePlayerImages();
        nGame->GenerateLevel();
        nGame->Activate();
        // Holding keeps the course standing until the countdown lets go of it.
        nGame->SetHoldingPattern(true);
        // From here the level hosts the game and drops it once it has faded out, so a test must
        // not use the pointer after GetRunningMinigame returns null.
        mLevel->ReceiveRunningMinigame(nGame);
        return nGame;
    }
    // A game standing in its course with nothing around the runner and no hearts moving.
    RunningMinigame* Running()
    {
        RunningMinigame* rGame = Start();
        rGame->SetHoldingPattern(false);
        rGame->SetPhase(RunningMinigame::cxPhaseCountdown, 30);
        rGame->SetFade(90);
        rGame->SetShownTicks(30);
        // Column 200 of 1200 is well short of the first checkpoint line at 400, so no refill
        // interferes with the hit points.
        rGame->SetCourse(200, 1200);
        // GenerateLevel in Start has rolled obstacles; with enemies and packs removed, what a test
        // plants is all that can hit the runner.
        rGame->GetEnemies().clear();
        rGame->ClearPacks();
        return rGame;
    }
    static void SetLaneHazard(RunningMinigame* pGame, int pLane, int pGround, int pHazard)
    {
        // Filling the whole lane makes the result independent of the scroll position and of the
        // runner's column.
        for (int i = 0; i < RunningMinigame::cxColumns; i++) pGame->SetCell(pLane, i, pGround, pHazard);
    }

    ktest::LevelStaticsGuard mStatics;
    TickLevel* mLevel = nullptr;
    TilemapActor* mPlayer = nullptr;
};

TEST_F(RunningTest, CoursesLeaveTheStartTheEndAndTheCheckpointsClear)
{
    // Three starting points with twenty seeds each, sixty courses in all.
    for (int tCheckpoint = 0; tCheckpoint <= 2; tCheckpoint++) {
        for (int tSeed = 1; tSeed <= 20; tSeed++) {
            srand(static_cast<unsigned>(tSeed));
            RunningMinigame tGame;
            tGame.SetCheckpoint(tCheckpoint);
            tGame.GenerateLevel();
            const int tLength = tGame.GetCourseLength();
            EXPECT_GE(tLength, 1000);
            EXPECT_LT(tLength, 1300);
            static const float cxStarts[3] = { 0.0f, 0.33f, 0.66f };
            // A length of 1200 gives 396 for checkpoint 1 and 792 for checkpoint 2. The course
            // then begins seven columns earlier, at 389 or 785, and no pack may start before the
            // 396 or 792.
            const int tStart = tCheckpoint == 0 ? 20 : static_cast<int>(static_cast<float>(tLength) * cxStarts[tCheckpoint]);
            EXPECT_EQ(tGame.GetCourseColumn(), tCheckpoint == 0 ? 0 : tStart - 7) << tSeed;
            ASSERT_FALSE(tGame.GetPacks().empty());
            int tLastStart = -1;
            for (const RMGObstaclePack& rPack : tGame.GetPacks()) {
                EXPECT_GE(rPack.mFirstColumn, tStart);
                EXPECT_LT(rPack.mFirstColumn, tLength - 35);
                // Packs must come in the order of their first column; equal columns are allowed.
                EXPECT_GE(rPack.mFirstColumn, tLastStart);
                EXPECT_GE(rPack.mFirstLane, 0);
                EXPECT_LE(rPack.mLastLane, 5);
                EXPECT_LE(rPack.mFirstLane, rPack.mLastLane);
                tLastStart = rPack.mFirstColumn;
            }
        }
    }
}

TEST_F(RunningTest, LinesAreNeverCoveredByObstacles)
{
    RunningMinigame* rGame = Running();
    // The next column built is the first third's line; a hole and a hurdle lie over it.
    rGame->SetCourse(399, 1200);
    RMGObstaclePack tPack;
    tPack.Initialize();
    // The hole spans columns 398 to 402, on both sides of the line at 400. The first lane is left
    // to Initialize, and the checks below rely on it being 0.
    tPack.mFirstColumn = 398;
    tPack.mLastColumn = 402;
    tPack.mLastLane = 5;
    tPack.mKind = RMGObstaclePack::cxHole;
    rGame->AddPack(tPack);
    // Four updates move the course by one column, and the newly built column appears at index 31.
    for (int i = 0; i < 4; i++) rGame->Update();
    ASSERT_EQ(rGame->GetCourseColumn(), 400);
    for (int j = 0; j < RunningMinigame::cxLanes; j++) {
        EXPECT_EQ(rGame->GetGround(j, 31), RunningMinigame::cxGroundLine);
        EXPECT_EQ(rGame->GetHazard(j, 31), RunningMinigame::cxHazardNone);
    }
    // The next column, 401, is an ordinary part of the hole again: the line displaces the hole in
    // its own column alone. The top tile lies in lane 0 and sides follow below it.
    for (int i = 0; i < 4; i++) rGame->Update();
    EXPECT_EQ(rGame->GetGround(0, 31), RunningMinigame::cxGroundHoleTop);
    EXPECT_EQ(rGame->GetGround(1, 31), RunningMinigame::cxGroundHoleSide);
    EXPECT_EQ(rGame->GetHazard(5, 31), RunningMinigame::cxHazardHole);
}

TEST_F(RunningTest, HurdlesHurtOnTheGroundAndInALowJump)
{
    struct Case { float mHeight; int mHitPoints; int mInvulnerability; };
    // Heights are negative above the ground, so -20 is the highest jump here and -3 barely leaves
    // it.
    const Case cxCases[] = {
        { 0.0f, 4, 60 },    // run into it
        { -3.0f, 4, 60 },   // jumped over too low
        { -20.0f, 5, 0 },   // cleared
    };
    for (const Case& rCase : cxCases) {
        RunningMinigame* rGame = Running();
        // Lane 3 is the runner's, whose lane position starts at 48, three lanes of 16.
        SetLaneHazard(rGame, 3, RunningMinigame::cxGroundHurdle, RunningMinigame::cxHazardHurdle);
        rGame->Runner().mHeight = rCase.mHeight;
        rGame->Update();
        EXPECT_EQ(rGame->GetHitPoints(), rCase.mHitPoints) << rCase.mHeight;
        EXPECT_EQ(rGame->GetInvulnerability(), rCase.mInvulnerability) << rCase.mHeight;
    }
}

TEST_F(RunningTest, AHoleCostsOnePointOnceItHasPassedAndStopsTheCourse)
{
    RunningMinigame* rGame = Running();
    SetLaneHazard(rGame, 3, RunningMinigame::cxGroundHoleTop, RunningMinigame::cxHazardHole);
    int tTicks = 0;
    // Falling makes the height grow above zero. The limit of 200 ticks ends the loop should the
    // runner not fall.
    while (rGame->GetHistory(0).mHeight < 170.0f && tTicks < 200) {
        rGame->Update();
        tTicks++;
    }
    EXPECT_EQ(rGame->ResolvePlayerFrame(), 2);
    rGame->Update();
    EXPECT_EQ(rGame->GetHitPoints(), 5) << "still over the hole";
    // The damage waits until the ground under the runner is solid again, so the lane is made plain
    // to let the fall end.
    SetLaneHazard(rGame, 3, RunningMinigame::cxGroundPlain, RunningMinigame::cxHazardNone);
    rGame->Update();
    EXPECT_EQ(rGame->GetHitPoints(), 4);
    EXPECT_EQ(rGame->GetHistory(0).mHeight, 0.0f);
    EXPECT_EQ(rGame->GetFallStun(), 120);
    EXPECT_EQ(rGame->GetInvulnerability(), 120);
    const float tScroll = rGame->GetScroll();
    const int tColumn = rGame->GetCourseColumn();
    // The stun of 120 uses up exactly these updates with scroll and column frozen; the update
    // after them moves the course.
    for (int i = 0; i < 120; i++) rGame->Update();
    EXPECT_EQ(rGame->GetScroll(), tScroll);
    EXPECT_EQ(rGame->GetCourseColumn(), tColumn);
    rGame->Update();
    EXPECT_NE(rGame->GetScroll(), tScroll);
}

TEST_F(RunningTest, EnemiesHitOnContactAndSlapsKnockThemAway)
{
    struct Case { float mX; bool mSlap; int mHitPoints; bool mKnocked; };
    // The runner's lane is at 48, so mY matches it and just the distance decides: 84 touches,
    // while 104 is out of contact but within a slap's reach.
    const Case cxCases[] = {
        { 84.0f, false, 4, true },    // runs into the runner
        { 104.0f, false, 5, false },  // near, but not touching
        { 104.0f, true, 5, true },    // slapped
    };
    for (const Case& rCase : cxCases) {
        RunningMinigame* rGame = Running();
        // The press costs a tick, so the slap starts before the enemy is placed and must still be
        // running at the update below.
        if (rCase.mSlap) Press(cxCancel);
        EXPECT_EQ(rGame->GetSlap() > 0, rCase.mSlap);
        RMGEnemy tEnemy;
        tEnemy.Initialize();
        tEnemy.mX = rCase.mX;
        tEnemy.mY = 48.0f;
        rGame->GetEnemies().push_back(tEnemy);
        rGame->Update();
        ASSERT_EQ(rGame->GetEnemies().size(), 1u);
        EXPECT_EQ(rGame->GetHitPoints(), rCase.mHitPoints) << rCase.mX << rCase.mSlap;
        EXPECT_EQ(rGame->GetEnemies()[0].mIsKnocked, rCase.mKnocked) << rCase.mX << rCase.mSlap;
        // A contact hit leaves half the invulnerability of a fall, less the tick's decrement.
        if (rCase.mHitPoints == 4) EXPECT_EQ(rGame->GetInvulnerability(), 59);
    }
}

TEST_F(RunningTest, CheckpointsRefillTheHearts)
{
    // With a length of 1200 the lines lie at 400 and 800. Reaching a later one refills the hearts,
    // even from 0 straight to 2; the line tiles at 500 with checkpoint 1 held, or at 300 before
    // the first, change nothing.
    struct Case { int mColumn; int mBefore; int mAfter; int mHitPoints; };
    const Case cxCases[] = {
        { 400, 0, 1, 5 },
        { 800, 0, 2, 5 },
        { 800, 1, 2, 5 },
        { 500, 1, 1, 2 },
        { 300, 0, 0, 2 },
    };
    for (const Case& rCase : cxCases) {
        RunningMinigame* rGame = Running();
        rGame->SetCourse(rCase.mColumn, 1200);
        rGame->SetCheckpoint(rCase.mBefore);
        // Two points, so that a refill to five can be told from hearts left alone.
        rGame->SetHitPoints(2);
        // The line goes into every lane at the runner's column, so the check doesn't depend on the
        // lane.
        for (int j = 0; j < RunningMinigame::cxLanes; j++) {
            rGame->SetCell(j, RunningMinigame::cxRunnerColumn, RunningMinigame::cxGroundLine, 0);
        }
        rGame->Update();
        EXPECT_EQ(rGame->GetCheckpoint(), rCase.mAfter) << rCase.mColumn;
        EXPECT_EQ(rGame->GetHitPoints(), rCase.mHitPoints) << rCase.mColumn;
    }
}

TEST_F(RunningTest, DefeatWaitsForActivateAndRestartsFromTheCheckpointWithoutTutorial)
{
    RunningMinigame* rGame = Running();
    rGame->SetCheckpoint(2);
    rGame->SetHitPoints(0);
    Ticks(10);
    // This press falls on the 11th tick after the defeat and is ignored; the one after 15 more
    // ticks is accepted.
    Press(cxActivate);
    EXPECT_EQ(rGame->GetHitPoints(), 0) << "too early";
    Ticks(15);
    // The restart rolls a new course during the press below, so the seed is set just before it.
    srand(3);
    Press(cxActivate);
    EXPECT_EQ(rGame->GetHitPoints(), 5);
    EXPECT_TRUE(rGame->IsTutorialSeen());
    EXPECT_TRUE(rGame->IsHolding());
    EXPECT_EQ(rGame->GetFade(), 30);
    EXPECT_EQ(rGame->GetCheckpoint(), 2);
    EXPECT_EQ(rGame->GetCourseColumn(), static_cast<int>(static_cast<float>(rGame->GetCourseLength()) * 0.66f) - 7);
    // The intro ends straight in the countdown, and the course moves after it.
    Ticks(179);
    EXPECT_EQ(rGame->GetPhase(), RunningMinigame::cxPhaseIntro);
    Tick();
    EXPECT_EQ(rGame->GetPhase(), RunningMinigame::cxPhaseCountdown);
    EXPECT_TRUE(rGame->IsHolding());
    Tick();
    EXPECT_FALSE(rGame->IsHolding());
}

TEST_F(RunningTest, TutorialPagesTurnWithActivateAndRunOrAreSkipped)
{
    for (bool tSkip : { false, true }) {
        RunningMinigame* rGame = Start();
        Ticks(180);
        ASSERT_EQ(rGame->GetPhase(), 1);
        if (tSkip) {
            Press(cxCancel);
        } else {
            Press(cxActivate);
            EXPECT_EQ(rGame->GetPhase(), 2);
            // Phases 1 to 5 are the tutorial pages. Activate turned the first; Run turns the rest,
            // and leaving page 5 leads to the countdown.
            for (int tPage = 3; tPage <= 5; tPage++) {
                // Lets the game see the key released; without it the next press would look like
                // the same key still held.
                Tick();
                Press(cxRun);
                EXPECT_EQ(rGame->GetPhase(), tPage);
            }
            Tick();
            Press(cxRun);
        }
        EXPECT_EQ(rGame->GetPhase(), RunningMinigame::cxPhaseCountdown) << tSkip;
        EXPECT_EQ(rGame->GetSlap(), 0) << "the skip is no slap";
        // The countdown holds the course for 24 more ticks and releases it on the 25th.
        Ticks(24);
        EXPECT_TRUE(rGame->IsHolding());
        Tick();
        EXPECT_FALSE(rGame->IsHolding());
    }
}

TEST_F(RunningTest, F1QuitsAtOnceExceptOnceFinished)
{
    RunningMinigame* rGame = Running();
    Press(cxF1);
    EXPECT_TRUE(rGame->IsGameFinished());
    EXPECT_EQ(rGame->GetFade(), 90);
    Tick();
    // Quitting doesn't fade from 90: the next tick already reads 29. After 28 more it is at 1 and
    // the game still hosted, and the tick after that removes it.
    EXPECT_EQ(rGame->GetFade(), 29);
    Ticks(28);
    ASSERT_EQ(mLevel->GetRunningMinigame(), rGame);
    Tick();
    EXPECT_EQ(mLevel->GetRunningMinigame(), nullptr);

    rGame = Running();
    // Column equal to length means the end is reached, so one tick enters the finished phase.
    rGame->SetCourse(1200, 1200);
    Tick();
    EXPECT_EQ(rGame->GetPhase(), RunningMinigame::cxPhaseFinished);
    Press(cxF1);
    EXPECT_FALSE(rGame->IsGameFinished());
    // The press took one tick and these take 298, so the game finishes on the 300th tick of its
    // final phase; F1 can't shorten that.
    Ticks(298);
    EXPECT_FALSE(rGame->IsGameFinished());
    EXPECT_TRUE(rGame->IsMuted());
    Tick();
    EXPECT_TRUE(rGame->IsGameFinished());
}

TEST_F(RunningTest, TheCompanionRepeatsTheRunnerSevenTicksLater)
{
    RunningMinigame* rGame = Running();
    std::vector<float> tLanes;
    Key(true, cxUp);
    for (int i = 0; i < 12; i++) {
        Tick();
        tLanes.push_back(rGame->GetHistory(0).mLanePosition);
        EXPECT_EQ(rGame->GetHistory(0).mDirection, 1);
    }
    Key(false, cxUp);
    EXPECT_FLOAT_EQ(tLanes.back(), 48.0f - 24.0f);
    // Entry 7 is copied before the controls of the tick, so it trails by the seven ticks.
    EXPECT_FLOAT_EQ(rGame->GetHistory(7).mLanePosition, tLanes[tLanes.size() - 8]);
}

TEST_F(RunningTest, FramesFollowRunFrameAndTheAir)
{
    RunningMinigame* rGame = Running();
    struct Case { int mRunFrame; float mHeight; float mSpeed; int mFrame; };
    // On the ground a frame lasts six ticks and the cycle of four wraps at 24, so 19 would give
    // frame 3. The last rows use 19 to show that the air wins: rising gives 1, falling gives 2,
    // and speed alone is enough at height 0.
    const Case cxCases[] = {
        { 0, 0.0f, 0.0f, 0 }, { 6, 0.0f, 0.0f, 1 }, { 23, 0.0f, 0.0f, 3 }, { 24, 0.0f, 0.0f, 0 },
        { 19, 0.0f, -5.0f, 1 }, { 19, -10.0f, 1.0f, 2 }, { 19, 40.0f, 2.0f, 2 },
    };
    for (const Case& rCase : cxCases) {
        rGame->Runner().mRunFrame = rCase.mRunFrame;
        rGame->Runner().mHeight = rCase.mHeight;
        rGame->Runner().mVerticalSpeed = rCase.mSpeed;
        EXPECT_EQ(rGame->ResolvePlayerFrame(), rCase.mFrame) << rCase.mRunFrame << " " << rCase.mHeight;
    }
}

TEST_F(RunningTest, TheHostSkipsItsTickWhileTheGameRunsAndDropsItOnceInvisible)
{
    RunningMinigame* rGame = Start();
    const float tStartX = mPlayer->GetWorldX();
    // Right stays down for 40 ticks; the actor must not move, as the level's own tick is skipped
    // while the game runs.
    Key(true, SDL_SCANCODE_RIGHT);
    Ticks(40);
    EXPECT_EQ(mPlayer->GetWorldX(), tStartX);
    EXPECT_EQ(rGame->GetFade(), 40);
    EXPECT_TRUE(rGame->IsFullyOpaque());
    Key(false, SDL_SCANCODE_RIGHT);
    Press(cxF1);
    EXPECT_TRUE(rGame->IsGameFinished());
    Key(true, SDL_SCANCODE_RIGHT);
    // Once finished the game is still fading out, yet the field already reacts to the keys.
    Tick();
    EXPECT_GT(mPlayer->GetWorldX(), tStartX);
    Key(false, SDL_SCANCODE_RIGHT);
    Ticks(30);
    EXPECT_EQ(mLevel->GetRunningMinigame(), nullptr);
}

} // namespace

namespace {

TEST_F(RunningTest, TheCampfirePasswordStartsACourseThatIsLostRestartedAndLeft)
{
    AdventureMenu* rMenu = mLevel->GetMenu();
    rMenu->Show();
    rMenu->SetSaveMode(true);
    rMenu->SetBenchMode(false);
    Ticks(2);
    // Down and then Right lead to hub entry 8, with a tick between the presses so that the first
    // is seen as released.
    Press(SDL_SCANCODE_DOWN);
    Tick();
    Press(SDL_SCANCODE_RIGHT);
    Tick();
    ASSERT_EQ(rMenu->GetHubCursor(), 8);
    Press(cxActivate);
    Tick();
    ASSERT_TRUE(rMenu->IsPasswordActive());
    // The text is set directly instead of typed; Return then confirms it as a player would.
    rMenu->GetStringEntry()->SetString("Hop On, 42!");
    Press(SDL_SCANCODE_RETURN);
    Tick();
    RunningMinigame* rGame = mLevel->GetRunningMinigame();
    ASSERT_NE(rGame, nullptr);
    EXPECT_FALSE(rMenu->IsVisible());

    // The intro, the first tutorial page skipped, then the runner stands still until
    // the obstacles have taken every hit point.
    Ticks(180);
    ASSERT_EQ(rGame->GetPhase(), 1);
    Press(cxCancel);
    int tTicks = 0;
    // At four updates a column, a course of under 1300 columns takes about 5200 ticks plus any
    // stuns, so the limit of 20000 is hit only if the game stalls.
    while (rGame->GetHitPoints() > 0 && tTicks < 20000) {
        Tick();
        tTicks++;
    }
    ASSERT_EQ(rGame->GetHitPoints(), 0);
    // Obstacles start at column 20 at the earliest, so the defeat has to come after it.
    EXPECT_GT(rGame->GetCourseColumn(), 20);
    Ticks(25);
    Press(cxActivate);
    EXPECT_EQ(rGame->GetHitPoints(), 5);
    EXPECT_EQ(rGame->GetPhase(), RunningMinigame::cxPhaseIntro);
    Ticks(5);
    Press(cxF1);
    // Enough for the whole fade-out after quitting, which takes 30 ticks, even from the middle of
    // the intro.
    Ticks(31);
    EXPECT_EQ(mLevel->GetRunningMinigame(), nullptr);

    // The field and the pause menu answer again.
    const float tStartX = mPlayer->GetWorldX();
    Key(true, SDL_SCANCODE_RIGHT);
    Ticks(3);
    Key(false, SDL_SCANCODE_RIGHT);
    EXPECT_GT(mPlayer->GetWorldX(), tStartX);
    // The field sees the direction key released before Cancel is pressed to open the menu.
    Tick();
    Press(cxCancel);
    Tick();
    EXPECT_TRUE(rMenu->IsVisible());
}

} // namespace
