// A stage played tick by tick through the engine's own tick with pushed keys: the
// countdown, running and wrapping around the globe, the speed-up, turns at the next
// cell centre, jumps and the landing lock, yellow spheres, bumper bounces, the view
// window, and the two endings back to the level select.
#include "SphereGridFixture.h"

#include "core/math/EasingFunction.h"

#include <gtest/gtest.h>

namespace ktest {
namespace {

using Level = VavuViduriLevel;

// Checks the rules of a running stage by counting ticks: a test builds a small grid through the
// fixture, pushes keys, advances an exact number of ticks and compares the level's getters. The
// numbers hang together, since a cell is 100 of progress and a fresh runner moves 6 a tick, so the
// first centre comes on tick 17 with 2 left over. Turns, touched spheres, bumper throws and
// endings are checked from such centres, and jumps are measured in the same distance. Changing the
// starting speed or the cell length therefore shifts the tick counts expected here.
class VavuViduriRun : public SphereGridTest
{
};

// The full countdown is 350 ticks: 349 of them leave 1, and the 350th takes it to 0 and moves the
// runner its first 6. The left key is held the whole time to show that a key down during the
// countdown starts no turn.
TEST_F(VavuViduriRun, NothingMovesDuringTheCountdown)
{
    VavuViduriLevel* rLevel = MakeStage({ ".....", ".....", "....." }, 2, 1, Level::cxFaceRight);
    rLevel->SetStartCountdown(Level::cxStartCountdown);
    Press(cxKeyLeft);
    Ticks(349);
    EXPECT_EQ(rLevel->GetStartCountdown(), 1);
    EXPECT_FLOAT_EQ(rLevel->GetProgress(), 0.0f);
    EXPECT_EQ(rLevel->GetTurnState(), Level::cxTurnNone);
    Tick();
    EXPECT_EQ(rLevel->GetStartCountdown(), 0);
    EXPECT_FLOAT_EQ(rLevel->GetProgress(), 6.0f) << "the runner sets off on the tick the countdown ends";
    Release(cxKeyLeft);
}

// The width of 3 and the height of 4 differ on purpose for the check: going up from row 0 must
// give 3 and going left from column 0 must give 2, so a wrap that used the wrong size would show.
TEST_F(VavuViduriRun, TheRunnerStepsCellByCellAndWrapsAroundTheGlobe)
{
    struct Case { int mFacing; float mX; float mY; };
    // From (0, 0) of a 3 x 4 grid, one cell along each facing.
    const Case cxCases[] = {
        { Level::cxFaceUp, 0.0f, 3.0f },
        { Level::cxFaceRight, 1.0f, 0.0f },
        { Level::cxFaceDown, 0.0f, 1.0f },
        { Level::cxFaceLeft, 2.0f, 0.0f },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mFacing);
        VavuViduriLevel* rLevel = MakeStage({ "...", "...", "...", "..." }, 0, 0, rCase.mFacing);
        Ticks(16);
        EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), 0.0f);
        EXPECT_FLOAT_EQ(rLevel->GetPlayerY(), 0.0f);
        EXPECT_FLOAT_EQ(rLevel->GetProgress(), 96.0f);
        EXPECT_EQ(rLevel->GetStepParity(), 0);
        // Tick 17 takes progress from 96 to 102. Passing 100 moves the runner one cell, carries
        // the 2 that is left into the new cell and flips the step parity from 0 to 1.
        Tick();
        EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), rCase.mX);
        EXPECT_FLOAT_EQ(rLevel->GetPlayerY(), rCase.mY);
        EXPECT_FLOAT_EQ(rLevel->GetProgress(), 2.0f);
        EXPECT_FLOAT_EQ(rLevel->GetProgressFraction(), 0.02f);
        EXPECT_EQ(rLevel->GetStepParity(), 1);
    }
}

TEST_F(VavuViduriRun, SpeedRisesEveryThirtyRunningTicksUpToThirteen)
{
    // The grid holds no blue sphere, and that alone does not end a stage, so the runner can circle
    // for the 150 ticks this test needs.
    VavuViduriLevel* rLevel = MakeStage({ "...", "..." }, 0, 0, Level::cxFaceRight);
    Ticks(29);
    EXPECT_FLOAT_EQ(rLevel->GetSpeed(), 6.0f);
    Tick();
    EXPECT_FLOAT_EQ(rLevel->GetSpeed(), 6.02f);
    Ticks(30);
    EXPECT_FLOAT_EQ(rLevel->GetSpeed(), 6.04f);
    // Starts just under the limit, where a full step of 0.02 would give 13.01. The result must be
    // cut to 13, and the two further steps in the next 60 ticks must leave it there.
    rLevel->SetSpeed(12.99f);
    Ticks(30);
    EXPECT_FLOAT_EQ(rLevel->GetSpeed(), 13.0f);
    Ticks(60);
    EXPECT_FLOAT_EQ(rLevel->GetSpeed(), 13.0f);
}

// A turn that begins on tick 17 counts 25 further ticks, during which position and progress stand
// still. The new facing and its angle are checked on the last of them, when the offset is back at
// 0.
TEST_F(VavuViduriRun, TurnsStartAtTheNextCellCentreAndLastTwentyFiveTicks)
{
    struct Case { int mKey; int mState; int mFacing; float mAngle; float mOffsetSign; };
    const Case cxCases[] = {
        { cxKeyLeft, Level::cxTurnLeft, Level::cxFaceLeft, -1.0f, 1.0f },
        { cxKeyRight, Level::cxTurnRight, Level::cxFaceRight, 1.0f, -1.0f },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mKey);
        VavuViduriLevel* rLevel = MakeStage({ ".....", ".....", ".....", "....." }, 2, 2, Level::cxFaceUp);
        Press(rCase.mKey);
        Ticks(16);
        EXPECT_EQ(rLevel->GetTurnState(), Level::cxTurnNone) << "held between centres, nothing happens yet";
        Tick();
        EXPECT_EQ(rLevel->GetTurnState(), rCase.mState);
        EXPECT_FLOAT_EQ(rLevel->GetPlayerY(), 1.0f);
        // The tick that starts the turn leaves its count at 0, so twelve more ticks put the easing
        // at 12 of 25. The offset has the opposite sign to the new facing angle: positive for a
        // left turn, negative for a right one.
        Ticks(12);
        EXPECT_FLOAT_EQ(rLevel->GetTurnOffset(), rCase.mOffsetSign * EasingFunction::QuadraticOut(12.0f, 25.0f));
        Ticks(12);
        EXPECT_EQ(rLevel->GetTurnTicks(), 24);
        EXPECT_FLOAT_EQ(rLevel->GetProgress(), 2.0f) << "the runner waits during the turn";
        EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), 2.0f);
        // Both cases share one fixture and its key state, so the key is let go here rather than
        // left down for the next stage. The turn still completes on the following tick without it.
        Release(rCase.mKey);
        Tick();
        EXPECT_EQ(rLevel->GetTurnState(), Level::cxTurnNone);
        EXPECT_EQ(rLevel->GetFacing(), rCase.mFacing);
        EXPECT_FLOAT_EQ(rLevel->GetFacingAngle(), rCase.mAngle);
        EXPECT_FLOAT_EQ(rLevel->GetTurnOffset(), 0.0f);
        EXPECT_FLOAT_EQ(rLevel->GetProgress(), 2.0f);
        Tick();
        EXPECT_FLOAT_EQ(rLevel->GetProgress(), 8.0f) << "and runs on along the new facing";
    }
}

// A player taps the turn key somewhere between two spheres, for a tick or two, rather
// than holding it across the centre: the turn still comes at the next centre, and a
// tap during a turn is kept for the centre after it.
TEST_F(VavuViduriRun, ATappedTurnKeyTurnsAtTheNextCellCentre)
{
    // Two turns the same way from facing up end facing down, whether they go through left or
    // through right, so both cases share the last value.
    struct Case { int mKey; int mState; int mFacing; int mFacingAfterTwo; };
    const Case cxCases[] = {
        { cxKeyLeft, Level::cxTurnLeft, Level::cxFaceLeft, Level::cxFaceDown },
        { cxKeyRight, Level::cxTurnRight, Level::cxFaceRight, Level::cxFaceDown },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mKey);
        VavuViduriLevel* rLevel = MakeStage({ ".....", ".....", ".....", "....." }, 2, 2, Level::cxFaceUp);
        // Five ticks bring progress to 30, the tap comes on the tick that reaches 36, and ten more
        // reach 96. The key is long past by tick 17, so the turn there must come from a remembered
        // tap.
        Ticks(5);
        Key(rCase.mKey);
        Tick();
        Ticks(10);
        EXPECT_EQ(rLevel->GetTurnState(), Level::cxTurnNone) << "between centres, nothing happens yet";
        Tick();
        EXPECT_EQ(rLevel->GetTurnState(), rCase.mState) << "the tap turns at the next centre";
        EXPECT_FLOAT_EQ(rLevel->GetPlayerY(), 1.0f);
        // The second tap falls on the eleventh tick of the turn, which leaves 14 of the 25.
        Ticks(10);
        Key(rCase.mKey);
        Tick();
        EXPECT_EQ(TickUntil([&]() { return rLevel->GetTurnState() == Level::cxTurnNone; }, 30), 14);
        EXPECT_EQ(rLevel->GetFacing(), rCase.mFacing);
        // The runner leaves the turn with progress 2, so 16 ticks bring it to about 98 and the
        // seventeenth passes 100. The small speed-up that may fall in this stretch is too little
        // to change the count.
        EXPECT_EQ(TickUntil([&]() { return rLevel->GetTurnState() == rCase.mState; }, 30), 17)
            << "the tap during the turn turns at the centre after it";
        EXPECT_EQ(TickUntil([&]() { return rLevel->GetTurnState() == Level::cxTurnNone; }, 30), 25);
        EXPECT_EQ(rLevel->GetFacing(), rCase.mFacingAfterTwo);
        // Forty running ticks cover about 240 of distance and so pass two more centres. A tap that
        // was not used up by its turn would show at one of them.
        Ticks(40);
        EXPECT_EQ(rLevel->GetTurnState(), Level::cxTurnNone) << "a tap turns once";
        EXPECT_EQ(rLevel->GetFacing(), rCase.mFacingAfterTwo);
    }
}

TEST_F(VavuViduriRun, AJumpPassesCellsWithoutEffectAndLandingLocksTheNextJump)
{
    // The two blue spheres lie where a short jump passes and lands: the centre of cell 1 is
    // crossed in the air, and the landing comes before the centre of cell 2.
    VavuViduriLevel* rLevel = MakeStage({ ".BB....." }, 0, 0, Level::cxFaceRight);
    Key(cxKeyJump);
    EXPECT_EQ(Tick().count("Sphere|Jump"), 1u);
    EXPECT_EQ(rLevel->GetJumpRemaining(), 120);
    EXPECT_EQ(rLevel->GetJumpLength(), 120);
    EXPECT_NEAR(rLevel->GetJumpHeight(), 0.0f, 1e-4f);

    // In the air, a held turn key starts no turn and the blue sphere passed stays.
    Press(cxKeyLeft);
    // A jump of 120 at 6 a tick ends after 20 ticks, beyond the centre at 100, so the runner is
    // already in cell 1 when it lands.
    const int tLanded = TickUntil([&] { return !rLevel->IsInTheAir(); }, 100);
    Release(cxKeyLeft);
    EXPECT_EQ(tLanded, 20);
    EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), 1.0f);
    EXPECT_EQ(LetterOfCell(rLevel->GetMapElement(1, 0)), 'B');
    EXPECT_EQ(rLevel->GetTurnState(), Level::cxTurnNone);
    EXPECT_EQ(rLevel->GetLandingLock(), 3);

    // The lock of 3 set on landing drops by one each tick, so the presses at 2 and 1 are refused
    // and the one on the third tick takes off.
    for (int i = 0; i < 2; i++) {
        Key(cxKeyJump);
        Tick();
        EXPECT_FALSE(rLevel->IsInTheAir()) << "landing lock, tick " << i;
    }
    Key(cxKeyJump);
    Tick();
    EXPECT_TRUE(rLevel->IsInTheAir());
}

TEST_F(VavuViduriRun, AYellowSphereLaunchesALongFastJump)
{
    VavuViduriLevel* rLevel = MakeStage({ ".YBBBBB." }, 0, 0, Level::cxFaceRight);
    Ticks(17);
    ASSERT_FLOAT_EQ(rLevel->GetPlayerX(), 1.0f);
    EXPECT_EQ(rLevel->GetJumpLength(), 520);
    // The yellow sphere is reached on tick 17 with 2 of progress, far enough from 100 that the
    // next step of 9 can be read as a plain difference.
    const float tBefore = rLevel->GetProgress();
    Tick();
    EXPECT_FLOAT_EQ(rLevel->GetProgress() - tBefore, 9.0f) << "the yellow jump moves 9 a tick";
    EXPECT_GT(rLevel->GetJumpHeight(), 0.0f);
    TickUntil([&] { return !rLevel->IsInTheAir(); }, 200);
    // 520 of distance at 9 a tick carries the runner over the four next cells.
    EXPECT_GE(rLevel->GetPlayerX(), 5.0f);
    // Checks just the cells that the lower bound of 5 proves were passed. A sphere touched on the
    // way would no longer read as blue.
    for (int x = 2; x <= 5; x++) EXPECT_EQ(LetterOfCell(rLevel->GetMapElement(x, 0)), 'B') << x;
}

TEST_F(VavuViduriRun, ABumperThrowsTheRunnerBackAndItsCellIsNeverOccupied)
{
    VavuViduriLevel* rLevel = MakeStage({ "...X....B" }, 0, 0, Level::cxFaceRight);
    std::set<std::string> tCues;
    // The cues are replaced on each tick, so after the loop they belong to the tick of the bounce.
    // The bumper is 300 away, about 50 ticks, and the limit of 80 keeps a missed bounce from
    // looping forever.
    for (int i = 0; i < 80 && rLevel->GetReverseDistance() == 0; i++) tCues = Tick();
    ASSERT_EQ(rLevel->GetReverseDistance(), 300);
    EXPECT_EQ(tCues.count("Sphere|Bumper"), 1u);
    EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), 2.0f) << "taken back off the bumper at once";
    EXPECT_FLOAT_EQ(rLevel->GetProgress(), 99.0f);
    EXPECT_EQ(rLevel->GetBumperLock(), 5);

    // Tracks the lowest progress to find where the backward motion ends. Progress may fall below 0
    // without moving the runner to the cell behind, which is why the column is still 2 afterwards.
    float tLowest = rLevel->GetProgress();
    int tLowestAt = 0;
    for (int i = 1; i <= 90; i++) {
        Tick();
        EXPECT_NE(rLevel->GetPlayerX(), 3.0f) << "tick " << i;
        if (rLevel->GetProgress() < tLowest) {
            tLowest = rLevel->GetProgress();
            tLowestAt = i;
        }
    }
    EXPECT_EQ(tLowestAt, 59) << "the runner slows to a stop over 60 ticks";
    EXPECT_LT(tLowest, 0.0f);
    EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), 2.0f);
    ASSERT_GT(TickUntil([&] { return rLevel->GetReverseDistance() == 0; }, 200), 0);
    // The difference equals the speed as long as this tick crosses no centre, since a crossing
    // would take 100 off the progress.
    const float tAfter = rLevel->GetProgress();
    Tick();
    EXPECT_FLOAT_EQ(rLevel->GetProgress() - tAfter, rLevel->GetSpeed()) << "full speed forwards again";
}

TEST_F(VavuViduriRun, TheViewWindowFollowsTheRunnerAndItsFacing)
{
    // The window is laid out separately for each facing. Its second index grows with the grid's
    // rows, but its first runs against the columns: facing right, the cell ahead goes from 13 to
    // 12, and facing left from 13 to 14.
    struct Case { int mFacing; int mOwnI, mOwnJ; int mAheadI, mAheadJ; };
    const Case cxCases[] = {
        { Level::cxFaceUp, 14, 47, 14, 46 },
        { Level::cxFaceRight, 13, 41, 12, 41 },
        { Level::cxFaceDown, 14, 36, 14, 37 },
        { Level::cxFaceLeft, 13, 31, 14, 31 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mFacing);
        VavuViduriLevel* rLevel = MakeStage({ "...Y...", "..RXB..", "...R...", "......." }, 3, 1, rCase.mFacing);
        // A running countdown keeps the runner in place while the tick fills the window. It stands
        // on the single bumper of the grid, which marks its own cell, and is not thrown.
        rLevel->SetStartCountdown(5);
        Tick();
        EXPECT_EQ(rLevel->GetWindowCell(rCase.mOwnI, rCase.mOwnJ), Level::cxCellBumper);
        const int tAhead = rLevel->GetWindowCell(rCase.mAheadI, rCase.mAheadJ);
        switch (rCase.mFacing) {
        case Level::cxFaceUp: EXPECT_EQ(tAhead, Level::cxCellYellow); break;
        case Level::cxFaceRight: EXPECT_EQ(tAhead, Level::cxCellBlue); break;
        case Level::cxFaceDown: EXPECT_EQ(tAhead, Level::cxCellRedPlaced); break;
        default: EXPECT_EQ(tAhead, Level::cxCellRedPlaced); break;
        }
    }
}

// Both rows end the stage on tick 17, at cell 1: the first because its last blue sphere is
// touched, the second because a red one is. They play the same cue and take the same way back.
TEST_F(VavuViduriRun, WinningAndLosingEndTheStageAndReturnToTheSelect)
{
    struct Case { const char* mRow; bool mLost; };
    const Case cxCases[] = { { ".B..", false }, { ".R.B", true } };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mRow);
        VavuViduriLevel* rLevel = MakeLevel();
        // Setting up the select first gives the level a count of 12, which must survive the stage.
        // The mode is then switched off by hand, so no level file is needed.
        rLevel->ActivateLevelSelect(12);
        rLevel->SetLevelSelectMode(false);
        FillGrid(*rLevel, { rCase.mRow });
        rLevel->SetPlayerFacing(Level::cxFaceRight);
        rLevel->SetStartCountdown(0);
        Ticks(16);
        EXPECT_EQ(Tick().count("Sphere|Win"), 1u);
        EXPECT_EQ(rLevel->GetEndState(), Level::cxEndFading);
        EXPECT_EQ(rLevel->IsStageLost(), rCase.mLost);
        const float tProgress = rLevel->GetProgress();
        Ticks(29);
        EXPECT_EQ(rLevel->GetEndState(), Level::cxEndFading);
        EXPECT_FLOAT_EQ(rLevel->GetProgress(), tProgress) << "the runner stops at the end";
        Tick();
        EXPECT_EQ(rLevel->GetEndState(), Level::cxEndResult);
        // The end ticks count up from 0 once the result shows. The first key jumps them to 60 and
        // a second one leaves, so a single press cannot skip the result.
        Ticks(10);
        EXPECT_EQ(rLevel->GetEndTicks(), 10);
        Key(cxKeyJump);
        Tick();
        EXPECT_EQ(rLevel->GetEndTicks(), 60) << "a key finishes the slide";
        EXPECT_EQ(rLevel->GetEndState(), Level::cxEndResult);
        Key(cxKeyJump);
        Tick();
        EXPECT_EQ(rLevel->GetEndState(), Level::cxEndLeaving);
        // Leaving takes a tick of its own. After it the stage values are back at their starting
        // state and the grid is gone, while the number of levels is kept.
        Tick();
        EXPECT_TRUE(rLevel->IsLevelSelectMode());
        EXPECT_EQ(rLevel->GetLevelsTotal(), 12);
        EXPECT_FALSE(rLevel->HasPlayableGrid());
        EXPECT_EQ(rLevel->GetEndState(), Level::cxEndPlaying);
        EXPECT_FALSE(rLevel->IsStageLost());
        EXPECT_EQ(rLevel->GetStartCountdown(), Level::cxStartCountdown);
        EXPECT_FLOAT_EQ(rLevel->GetSpeed(), 6.0f);
    }
}

} // namespace
} // namespace ktest
