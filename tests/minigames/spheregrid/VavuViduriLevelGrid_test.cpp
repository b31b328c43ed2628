// The sphere grid itself: wrapping, sizing, the blue count, the facing angle, the rule
// of each cell the runner reaches, and the red rings that clear the blue block inside.
#include "SphereGridFixture.h"

#include <climits>
#include <gtest/gtest.h>

namespace ktest {
namespace {

using Level = VavuViduriLevel;

// The result lies from 0 up to but not including the size, also for negative values: -11 % 5 is -1
// in C++, and adding 5 gives 4. INT_MIN % 7 is -2, which gives 5. A size of zero or less gives 0
// instead of a division by zero.
TEST(VavuViduriWrap, CoordinatesWrapByModuloAndAnEmptyGridGivesZero)
{
    struct Case { int mValue; int mSize; int mExpected; };
    const Case cxCases[] = {
        { 0, 5, 0 }, { 4, 5, 4 }, { 5, 5, 0 }, { 12, 5, 2 }, { -1, 5, 4 }, { -5, 5, 0 }, { -11, 5, 4 },
        { INT_MAX, 7, INT_MAX % 7 }, { INT_MIN, 7, 5 }, { 3, 0, 0 }, { -3, -2, 0 },
    };
    for (const Case& rCase : cxCases) {
        EXPECT_EQ(Level::ClampPosition(rCase.mValue, rCase.mSize), rCase.mExpected) << rCase.mValue << " in " << rCase.mSize;
    }
    struct FloatCase { float mValue; int mSize; float mExpected; };
    // Near -1.0e9 neighbouring floats are 64 apart, so a loop that added 3 until the value was in
    // range would never move it. The remainder is -1, which wraps to 2.
    const FloatCase cxFloatCases[] = {
        { 0.0f, 5, 0.0f }, { 5.0f, 5, 0.0f }, { -1.0f, 5, 4.0f }, { 7.0f, 3, 1.0f }, { -1.0e9f, 3, 2.0f }, { 2.0f, 0, 0.0f },
    };
    for (const FloatCase& rCase : cxFloatCases) {
        EXPECT_FLOAT_EQ(Level::ClampPositionF(rCase.mValue, rCase.mSize), rCase.mExpected) << rCase.mValue << " in " << rCase.mSize;
    }
}

class VavuViduriGrid : public SphereGridTest
{
};

// No size has been set, so there is nothing to wrap into. A blue count of zero is also what wins a
// stage, so entering a cell here must not end it.
TEST_F(VavuViduriGrid, EmptyGridAccessDoesNothingAndReadsZero)
{
    VavuViduriLevel* rLevel = MakeLevel();
    ASSERT_FALSE(rLevel->HasPlayableGrid());
    rLevel->SetMapElement(3, 4, Level::cxCellBlue);
    EXPECT_EQ(rLevel->GetMapElement(3, 4), 0);
    EXPECT_EQ(rLevel->GetBlueCount(), 0);
    EXPECT_FALSE(rLevel->IsPointRed(0, 0));
    EXPECT_FALSE(rLevel->IsValidCenter(0, 0));
    rLevel->PlayerEnterPosition(0, 0);
    rLevel->RemoveLoopedSpheres(0, 0);
    EXPECT_EQ(rLevel->GetEndState(), Level::cxEndPlaying);
    rLevel->RefillViewWindow();
    EXPECT_EQ(rLevel->GetWindowCell(14, 47), 0);
}

TEST_F(VavuViduriGrid, SizesOutsideTheirRangeLeaveTheGridEmpty)
{
    VavuViduriLevel* rLevel = MakeLevel();
    struct Case { int mW; int mH; bool mKept; };
    // Each side may be up to 32767, but the product is limited too: 32767 x 1 is kept while 32767
    // x 32767 is refused.
    const Case cxCases[] = {
        { 3, 2, true }, { 0, 5, false }, { 5, 0, false }, { -1, 5, false }, { INT_MIN, INT_MIN, false },
        { 32768, 1, false }, { 1, INT_MAX, false }, { 32767, 32767, false }, { 32767, 1, true },
    };
    for (const Case& rCase : cxCases) {
        // Every case starts from a 7 x 7 grid with one blue sphere. A refused size must drop that
        // grid rather than keep it, and an accepted one must start blank with a blue count of 0.
        rLevel->SizeMap(7, 7);
        rLevel->SetMapElement(1, 1, Level::cxCellBlue);
        rLevel->SizeMap(rCase.mW, rCase.mH);
        EXPECT_EQ(rLevel->HasPlayableGrid(), rCase.mKept) << rCase.mW << " x " << rCase.mH;
        EXPECT_EQ(rLevel->GetGridW(), rCase.mKept ? rCase.mW : 0);
        EXPECT_EQ(rLevel->GetGridH(), rCase.mKept ? rCase.mH : 0);
        EXPECT_EQ(rLevel->GetBlueCount(), 0);
        EXPECT_EQ(rLevel->GetMapElement(1, 1), 0);
    }
}

// On the 4 x 3 grid (-1, -1) and (7, 5) are both cell (3, 2), so the second write puts blue on
// blue and must not count again.
TEST_F(VavuViduriGrid, SetMapElementWrapsAndKeepsTheBlueCount)
{
    VavuViduriLevel* rLevel = MakeLevel();
    rLevel->SizeMap(4, 3);
    rLevel->SetMapElement(-1, -1, Level::cxCellBlue);
    EXPECT_EQ(rLevel->GetMapElement(3, 2), Level::cxCellBlue);
    EXPECT_EQ(rLevel->GetBlueCount(), 1);
    rLevel->SetMapElement(7, 5, Level::cxCellBlue);
    EXPECT_EQ(rLevel->GetBlueCount(), 1) << "the same cell again";
    rLevel->SetMapElement(0, 0, Level::cxCellBlue);
    EXPECT_EQ(rLevel->GetBlueCount(), 2);
    // (4, 3) wraps to (0, 0), where red replaces a blue sphere and takes the count from 2 to 1.
    // (8, -3) below is the same cell.
    rLevel->SetMapElement(4, 3, Level::cxCellRedPlaced);
    EXPECT_EQ(rLevel->GetBlueCount(), 1);
    EXPECT_TRUE(rLevel->IsPointRed(8, -3));
    EXPECT_TRUE(rLevel->IsValidCenter(-1, 2));
    EXPECT_TRUE(rLevel->IsValidRemove(-1, 2));
    EXPECT_FALSE(rLevel->IsValidRemove(0, 0)) << "a placed red sphere is never removed";
}

TEST_F(VavuViduriGrid, FacingSetsTheViewAngle)
{
    VavuViduriLevel* rLevel = MakeLevel();
    struct Case { int mFacing; float mAngle; };
    // The order of the rows matters. 3 and -2 are not facings with an angle of their own: the
    // value is stored, but the angle keeps the 2.0 of the row before. Facing 6 gives -1.0 and not
    // 3.0.
    const Case cxCases[] = { { 2, 1.0f }, { 4, 2.0f }, { 6, -1.0f }, { 0, 0.0f }, { 4, 2.0f }, { 3, 2.0f }, { -2, 2.0f } };
    for (const Case& rCase : cxCases) {
        rLevel->SetPlayerFacing(rCase.mFacing);
        EXPECT_EQ(rLevel->GetFacing(), rCase.mFacing);
        EXPECT_FLOAT_EQ(rLevel->GetFacingAngle(), rCase.mAngle) << rCase.mFacing;
    }
}

// Each case enters one cell of a one-row grid directly, without ticking, and compares everything
// the cell may change. A blue sphere elsewhere in the row keeps the stage open where the case is
// not about winning.
TEST_F(VavuViduriGrid, EachCellKindHasItsRule)
{
    struct Case
    {
        const char* mName;
        std::vector<std::string> mRows;
        int mX;
        bool mBouncing;
        char mAfter;
        int mEndState;
        bool mLost;
        std::set<std::string> mCues;
        int mJump;
        int mReverse;
    };
    const std::set<std::string> cxNone;
    // Losing and winning share the "Sphere|Win" cue, so the lost flag is what tells them apart.
    // The last blue sphere plays that cue in place of "Sphere|Collect". Entering x = -1 is ignored
    // and not wrapped, unlike SetMapElement.
    const Case cxCases[] = {
        { "placed red loses", { "R.B" }, 0, false, 'R', Level::cxEndFading, true, { "Sphere|Win" }, 0, 0 },
        { "touched red loses", { "r.B" }, 0, false, 'r', Level::cxEndFading, true, { "Sphere|Win" }, 0, 0 },
        { "blue with blue left", { "B.B" }, 0, false, 'r', Level::cxEndPlaying, false, { "Sphere|Collect" }, 0, 0 },
        { "last blue wins", { "B.." }, 0, false, 'r', Level::cxEndFading, false, { "Sphere|Win" }, 0, 0 },
        { "yellow launches", { "Y.B" }, 0, false, 'Y', Level::cxEndPlaying, false, { "Sphere|Jump" }, 520, 0 },
        { "bumper bounces", { "X.B" }, 0, false, 'X', Level::cxEndPlaying, false, { "Sphere|Bumper" }, 0, 300 },
        { "bumper cancels a bounce", { "X.B" }, 0, true, 'X', Level::cxEndPlaying, false, { "Sphere|Bumper" }, 0, 0 },
        { "empty does nothing", { "..B" }, 0, false, '.', Level::cxEndPlaying, false, cxNone, 0, 0 },
        { "outside the grid is ignored", { "B.B" }, -1, false, 'B', Level::cxEndPlaying, false, cxNone, 0, 0 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        VavuViduriLevel* rLevel = MakeStage(rCase.mRows, 1, 0, Level::cxFaceRight);
        // A first visit to the bumper sets the reverse distance to 300, and the visit under test
        // must bring it back to 0. Cues() is called in between so that the first bumper sound is
        // not taken for the second.
        if (rCase.mBouncing) {
            rLevel->PlayerEnterPosition(0, 0);
            Cues();
        }
        const int tBlueBefore = rLevel->GetBlueCount();
        rLevel->PlayerEnterPosition(rCase.mX, 0);
        EXPECT_EQ(Cues(), rCase.mCues);
        // For x = -1 cell 0 is looked at, to show that it was left alone.
        EXPECT_EQ(LetterOfCell(rLevel->GetMapElement(rCase.mX < 0 ? 0 : rCase.mX, 0)), rCase.mAfter);
        EXPECT_EQ(rLevel->GetEndState(), rCase.mEndState);
        EXPECT_EQ(rLevel->IsStageLost(), rCase.mLost);
        EXPECT_EQ(rLevel->GetJumpRemaining(), rCase.mJump);
        // Without a launch the jump length stays at that of the runner's own jump; the yellow
        // sphere sets it to the same 520 as the remaining distance.
        EXPECT_EQ(rLevel->GetJumpLength(), rCase.mJump ? rCase.mJump : Level::cxControlJump);
        EXPECT_EQ(rLevel->GetReverseDistance(), rCase.mReverse);
        // The lock is set on both bumper cases, also when the second contact cancels the bounce.
        if (rCase.mAfter == 'X') EXPECT_EQ(rLevel->GetBumperLock(), 5);
        const bool tWasBlue = rCase.mX >= 0 && rCase.mRows[0][rCase.mX] == 'B';
        EXPECT_EQ(rLevel->GetBlueCount(), tBlueBefore - (tWasBlue ? 1 : 0));
    }
}

// --- Rings ---------------------------------------------------------------------------

TEST_F(VavuViduriGrid, ClosedRedRingsClearTheBlueBlockInside)
{
    struct Case
    {
        const char* mName;
        std::vector<std::string> mBefore;
        int mX, mY;
        std::vector<std::string> mAfter;
        bool mGroupCue;
    };
    // The cell entered is the blue one that completes the ring: it turns to touched red first and
    // then counts as part of it. Clearing removes touched red and the blue inside but keeps placed
    // red, so with 'R' around it just the entered corner (3, 3) and the centre vanish. Anything
    // but blue inside leaves the ring standing, and so does a gap at a corner, as at (3, 1) in the
    // open ring. In the wrapped cases the ring spans columns 4, 0, 1 or rows 3, 4, 0.
    const Case cxCases[] = {
        { "3 x 3 cleared",
          { "B....", ".rrr.", ".rBr.", ".rrB.", "....." }, 3, 3,
          { "B....", ".....", ".....", ".....", "....." }, true },
        { "4 x 4 with a 2 x 2 interior cleared",
          { "B.....", ".rrrr.", ".rBBr.", ".rBBr.", ".rrrB.", "......" }, 4, 4,
          { "B.....", "......", "......", "......", "......", "......" }, true },
        { "placed red kept",
          { "B....", ".RRR.", ".RBR.", ".RRB.", "....." }, 3, 3,
          { "B....", ".RRR.", ".R.R.", ".RR..", "....." }, true },
        { "red inside keeps the ring",
          { "B....", ".rrr.", ".rRr.", ".rrB.", "....." }, 3, 3,
          { "B....", ".rrr.", ".rRr.", ".rrr.", "....." }, false },
        { "yellow inside keeps the ring",
          { "B....", ".rrr.", ".rYr.", ".rrB.", "....." }, 3, 3,
          { "B....", ".rrr.", ".rYr.", ".rrr.", "....." }, false },
        { "bumper inside keeps the ring",
          { "B....", ".rrr.", ".rXr.", ".rrB.", "....." }, 3, 3,
          { "B....", ".rrr.", ".rXr.", ".rrr.", "....." }, false },
        { "empty inside keeps the ring",
          { "B....", ".rrr.", ".r.r.", ".rrB.", "....." }, 3, 3,
          { "B....", ".rrr.", ".r.r.", ".rrr.", "....." }, false },
        { "impure 2 x 2 interior keeps the ring",
          { "B.....", ".rrrr.", ".rBBr.", ".rBYr.", ".rrrB.", "......" }, 4, 4,
          { "B.....", ".rrrr.", ".rBBr.", ".rBYr.", ".rrrr.", "......" }, false },
        { "open ring clears nothing",
          { "B....", ".rr..", ".rBr.", ".rrB.", "....." }, 3, 3,
          { "B....", ".rr..", ".rBr.", ".rrr.", "....." }, false },
        { "ring across the wrap edge",
          { "..B..", "rr..r", "Br..r", "rB..r", "....." }, 1, 3,
          { "..B..", ".....", ".....", ".....", "....." }, true },
        { "ring across the top and bottom edge",
          { ".rrr.", "....B", ".....", ".rrr.", ".rBB." }, 3, 4,
          { ".....", "....B", ".....", ".....", "....." }, true },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        VavuViduriLevel* rLevel = MakeStage(rCase.mBefore, 0, 0, Level::cxFaceUp);
        rLevel->PlayerEnterPosition(rCase.mX, rCase.mY);
        const std::set<std::string> tCues = Cues();
        EXPECT_EQ(GridRows(*rLevel), rCase.mAfter);
        // Just the group cue is compared, since touching the blue sphere can start a cue of its
        // own.
        EXPECT_EQ(tCues.count("Sphere|Group") == 1, rCase.mGroupCue);
        // The expected count comes from the expected rows. A blue sphere outside the ring survives
        // in the cleared cases, so they do not end the stage; the win has its own test below.
        int tBlue = 0;
        for (const std::string& rRow : rCase.mAfter) {
            for (char c : rRow) tBlue += c == 'B';
        }
        EXPECT_EQ(rLevel->GetBlueCount(), tBlue) << "the count is taken again from the grid";
        EXPECT_EQ(rLevel->GetEndState(), tBlue ? Level::cxEndPlaying : Level::cxEndFading);
    }
}

// Entering (3, 3) lowers the count from 2 to 1, which does not win yet. The closed ring then
// removes the blue at (2, 2), and the recount of 0 has to end the stage.
TEST_F(VavuViduriGrid, ClearingTheLastBlueWinsTheStage)
{
    VavuViduriLevel* rLevel = MakeStage({ ".....", ".rrr.", ".rBr.", ".rrB.", "....." }, 0, 0, Level::cxFaceUp);
    rLevel->PlayerEnterPosition(3, 3);
    EXPECT_EQ(rLevel->GetBlueCount(), 0);
    EXPECT_EQ(rLevel->GetEndState(), Level::cxEndFading);
    EXPECT_FALSE(rLevel->IsStageLost());
    const std::set<std::string> tCues = Cues();
    EXPECT_EQ(tCues.count("Sphere|Win"), 1u);
    // A win reached through a ring is silent about the collected sphere, like the touch of a last
    // single blue one.
    EXPECT_EQ(tCues.count("Sphere|Collect"), 0u);
}

} // namespace
} // namespace ktest
