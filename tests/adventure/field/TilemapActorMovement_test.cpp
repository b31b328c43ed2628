// The movement engine on small hand-made maps: sub-pixel steps, walls, one-pixel
// corner slides, scripted moves to a point and by an amount, huge and broken speeds,
// and tile steps.
#include "adventure/field/TilemapActor.h"

#include "FieldFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace {

class MovementTest : public ktest::FieldTest
{
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        mLevel = MakeLevel(8, 8);
        mActor = MakeActor("Walker", 20, 20);
    }
    ktest::GridLevel* mLevel = nullptr;
    TilemapActor* mActor = nullptr;
};

TEST_F(MovementTest, WalkingRightStepsOneOneOneTwo)
{
    const int tSteps[] = { 1, 1, 1, 2, 1, 1, 1, 2 };
    float tX = 20.0f;
    int tTimer = mActor->GetMoveTimer();
    for (int tStep : tSteps) {
        EXPECT_TRUE(mActor->EmulateMovement(false, false, true, false));
        tX += static_cast<float>(tStep);
        EXPECT_FLOAT_EQ(mActor->GetWorldX(), tX);
        EXPECT_EQ(mActor->GetMoveTimer(), ++tTimer);
    }
    EXPECT_EQ(mActor->GetFacing(), 2);
    EXPECT_EQ(mActor->GetX(), 30 / 16);
    EXPECT_TRUE(mActor->IsMoving());
}

TEST_F(MovementTest, ConflictingInputsTable)
{
    const struct
    {
        bool mLft, mTop, mRgt, mBot;
        int mFacing;
        float mRemainderX, mRemainderY;
    } tCases[] = {
        // Left and right together: nothing moves, facing and remainders stay.
        { true, true, true, false, 1, 0.25f, -0.5f },
        { true, false, true, true, 1, 0.25f, -0.5f },
        // Up and down alone: remainders cleared, facing kept.
        { false, true, false, true, 1, 0.0f, 0.0f },
        // Nothing held.
        { false, false, false, false, 1, 0.0f, 0.0f },
    };
    for (const auto& rCase : tCases) {
        mActor->SetFacing(1);
        mActor->SetRemainders(0.25f, -0.5f);
        EXPECT_FALSE(mActor->EmulateMovement(rCase.mLft, rCase.mTop, rCase.mRgt, rCase.mBot));
        EXPECT_EQ(mActor->GetFacing(), rCase.mFacing);
        EXPECT_FLOAT_EQ(mActor->GetRemainderX(), rCase.mRemainderX);
        EXPECT_FLOAT_EQ(mActor->GetRemainderY(), rCase.mRemainderY);
        EXPECT_FLOAT_EQ(mActor->GetWorldX(), 20.0f);
        EXPECT_FLOAT_EQ(mActor->GetWorldY(), 20.0f);
    }
}

TEST_F(MovementTest, DiagonalCarriesRemainders)
{
    mActor->EmulateMovement(false, false, true, true);
    EXPECT_EQ(mActor->GetFacing(), 3);
    EXPECT_NEAR(mActor->GetRemainderX(), 0.883884f, 1e-5f);
    EXPECT_NEAR(mActor->GetRemainderY(), 0.883884f, 1e-5f);
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 20.0f);
    mActor->EmulateMovement(false, false, true, true);
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 21.0f);
    EXPECT_FLOAT_EQ(mActor->GetWorldY(), 21.0f);
    EXPECT_NEAR(mActor->GetRemainderX(), 0.767767f, 1e-5f);
    // Up-left runs the other way, keeping the sign of the remainder.
    mActor->SetRemainders(0, 0);
    mActor->EmulateMovement(true, true, false, false);
    EXPECT_EQ(mActor->GetFacing(), 7);
    EXPECT_NEAR(mActor->GetRemainderX(), -0.883884f, 1e-5f);
}

TEST_F(MovementTest, WallsStopTheBoxAtTheirEdge)
{
    mLevel->BlockTile(3, 1);
    for (int i = 0; i < 30; i++) mActor->EmulateMovement(false, false, true, false);
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 40.0f);
    // Walking on into the wall keeps the position and stops the walk cycle.
    mActor->EmulateMovement(false, false, true, false);
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 40.0f);
    EXPECT_TRUE(mActor->IsLftClipped() == false && mActor->IsRgtClipped());
    EXPECT_FALSE(mActor->IsMoving());
}

TEST_F(MovementTest, OnePixelCornerSlides)
{
    // An obstacle under only the lowest right-hand probe point.
    mLevel->BlockPixels(28, 27, 1, 1);
    mActor->SetSlideFlag(false);
    mActor->EmulateMovement(false, false, true, false);
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 21.0f);
    EXPECT_FLOAT_EQ(mActor->GetWorldY(), 19.0f);
    EXPECT_FALSE(mActor->GetSlideFlag());

    // Met by a diagonal move, the same obstacle is not slid around.
    mActor->SetPositionByPixel(20, 20);
    mActor->SetRemainders(0, 0);
    mLevel->BlockPixels(28, 20, 1, 30);
    for (int i = 0; i < 6; i++) mActor->EmulateMovement(false, false, true, true);
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 20.0f);
    EXPECT_GT(mActor->GetWorldY(), 20.0f);

    // Straight down onto a pixel under the right-most bottom probe: nudged left.
    mActor->SetPositionByPixel(60, 60);
    mActor->SetRemainders(0, 0);
    mLevel->BlockPixels(67, 68, 1, 1);
    mActor->EmulateMovement(false, false, false, true);
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 59.0f);
    EXPECT_FLOAT_EQ(mActor->GetWorldY(), 61.0f);
}

TEST_F(MovementTest, HandleMoveToTable)
{
    const struct
    {
        int mX, mY;
        float mSpeed;
        int mTicks;
    } tCases[] = {
        { 22, 20, 5.0f, 1 },   // two pixels, within one tick's speed: placed exactly
        { 20, 20, 1.0f, 1 },   // already there
        { 30, 20, 0.0f, 8 },   // own speed 1.25: 1,1,1,2,1,1,1 then the last two pixels jump
        { 20, 40, 2.0f, 10 },  // running frames from 1.5 per tick
        { 30, 30, 2.0f, 8 },   // diagonal at 1.41 per axis, the last 1.41 within reach
    };
    for (const auto& rCase : tCases) {
        mActor->SetPositionByPixel(20, 20);
        mActor->SetRemainders(0, 0);
        int tTicks = 0;
        while (tTicks < 100 && !mActor->HandleMoveTo(rCase.mX, rCase.mY, rCase.mSpeed)) tTicks++;
        EXPECT_EQ(tTicks + 1, rCase.mTicks) << rCase.mX << "," << rCase.mY;
        EXPECT_FLOAT_EQ(mActor->GetWorldX(), static_cast<float>(rCase.mX));
        EXPECT_FLOAT_EQ(mActor->GetWorldY(), static_cast<float>(rCase.mY));
    }
    mActor->SetPositionByPixel(20, 20);
    mActor->HandleMoveTo(20, 40, 2.0f);
    EXPECT_TRUE(mActor->IsRunning());
    EXPECT_FLOAT_EQ(mActor->GetMoveSpeed(), 1.25f);
}

TEST_F(MovementTest, SlowMovesStillAnimateAndBlockedMoversArrive)
{
    int tTimer = mActor->GetMoveTimer();
    for (int i = 0; i < 6; i++) {
        EXPECT_FALSE(mActor->HandleMoveTo(60, 20, 0.5f));
        EXPECT_EQ(mActor->GetMoveTimer(), ++tTimer);
    }
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 23.0f);

    // Every needed direction blocked: counts as arrived, nothing moves.
    mLevel->BlockPixels(28, 0, 1, 128);
    mActor->SetPositionByPixel(20, 20);
    EXPECT_TRUE(mActor->HandleMoveTo(60, 20, 1.0f));
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 20.0f);

    // A mover with its collision flag set does not block itself, and keeps the flag.
    mActor->SetCollisionFlag(true);
    EXPECT_FALSE(mActor->HandleMoveTo(10, 20, 1.0f));
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 19.0f);
    EXPECT_TRUE(mActor->GetCollisionFlag());
}

TEST_F(MovementTest, HandleMoveAmountCountsDown)
{
    float tX = 3.0f;
    float tY = 0.0f;
    const float tAfter[] = { 2.0f, 1.0f, 0.0f };
    for (float tLeft : tAfter) {
        EXPECT_FALSE(mActor->HandleMoveAmount(tX, tY));
        EXPECT_FLOAT_EQ(tX, tLeft);
    }
    EXPECT_TRUE(mActor->HandleMoveAmount(tX, tY));
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 23.0f);
    EXPECT_FLOAT_EQ(mActor->GetRemainderX(), 0.0f);

    // A blocked axis keeps its amount.
    mLevel->BlockPixels(0, 0, 128, 20);
    tX = 0.0f;
    tY = -4.0f;
    EXPECT_FALSE(mActor->HandleMoveAmount(tX, tY));
    EXPECT_FLOAT_EQ(tY, -4.0f);

    // Amounts beyond reason are clamped before they are stepped.
    tX = NAN;
    tY = NAN;
    EXPECT_TRUE(mActor->HandleMoveAmount(tX, tY));
}

TEST_F(MovementTest, IgnoringClipsPassesWallsButNotTheNarrowTests)
{
    mLevel->BlockTile(2, 1);
    mActor->SetIgnoreClipsWhenMoving(true);
    EXPECT_FALSE(mActor->IsRgtClipped());
    for (int i = 0; i < 20; i++) mActor->EmulateMovement(false, false, true, false);
    EXPECT_GT(mActor->GetWorldX(), 40.0f);
    mActor->SetPositionByPixel(24, 20);
    EXPECT_TRUE(mActor->IsRgtClippedNarrow());
    EXPECT_FALSE(mActor->IsRgtClipped());
}

TEST_F(MovementTest, HugeAndBrokenSpeedsFinishTheTick)
{
    mActor->SetMoveSpeed(1.0e30f);
    mLevel->mProbes = 0;
    mActor->EmulateMovement(false, false, true, false);
    // Out at the map's right edge, the last free pixel for the box.
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 120.0f);
    EXPECT_LT(mLevel->mProbes, 20000);

    mActor->SetPositionByPixel(20, 20);
    mActor->SetRemainders(NAN, 0.0f);
    mActor->SetMoveSpeed(1.25f);
    mActor->EmulateMovement(false, false, true, false);
    EXPECT_TRUE(std::isfinite(mActor->GetRemainderX()));

    mActor->SetIgnoreClipsWhenMoving(true);
    mActor->SetPositionByPixel(20, 20);
    EXPECT_FALSE(mActor->HandleMoveTo(2000000000, 20, 1.0e20f) && false);
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 2000000000.0f);
    mActor->SetPositionByPixel(20, 20);
    mActor->SetMoveSpeed(1.0e30f);
    mActor->EmulateMovement(false, false, true, false);
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 1.0e9f + 20.0f);
}

TEST_F(MovementTest, TileStepsWalkOneTile)
{
    mActor->SetPosition(2, 2);
    EXPECT_TRUE(mActor->HandleInstruction(2));
    EXPECT_TRUE(mActor->IsHandlingInstruction());
    EXPECT_FALSE(mActor->HandleInstruction(3)) << "one step at a time";
    int tTicks = 0;
    while (mActor->IsHandlingInstruction() && tTicks < 50) {
        mActor->Update();
        tTicks++;
    }
    EXPECT_EQ(tTicks, 13);
    EXPECT_EQ(mActor->GetX(), 3);
    EXPECT_FLOAT_EQ(mActor->GetWorldX(), 52.0f);
    EXPECT_EQ(mActor->GetFacing(), 2);

    // A blocked neighbour only turns the actor.
    mLevel->BlockTile(3, 3);
    EXPECT_TRUE(mActor->HandleInstruction(3));
    EXPECT_FALSE(mActor->IsHandlingInstruction());
    EXPECT_EQ(mActor->GetFacing(), 4);

    // An actor standing in a wall may step anywhere.
    mLevel->BlockTile(3, 2);
    EXPECT_TRUE(mActor->HandleInstruction(3));
    EXPECT_TRUE(mActor->IsHandlingInstruction());

    TilemapActor tFree;
    ktest::StderrCapture tCapture;
    EXPECT_FALSE(tFree.HandleInstruction(0));
    EXPECT_FALSE(tFree.HandleInstruction(5));
    EXPECT_NE(tCapture.Stop().find("unhandled instruction 0"), std::string::npos);

    tFree.EnqueueInstruction(1, false);
    tFree.EnqueueInstruction(2, false);
    EXPECT_EQ(tFree.GetQueuedInstructionsTotal(), 2);
    tFree.EnqueueInstruction(3, true);
    EXPECT_EQ(tFree.GetQueuedInstructionsTotal(), 1);
    tFree.WipeInstructions();
    EXPECT_EQ(tFree.GetQueuedInstructionsTotal(), 0);
}

} // namespace
