// The tile-map actor's own state: facings, positions, setters with their rules,
// images and special frames, the flash, the per-tick update, activation, autofire,
// the player's activate probes and footstep cues.
#include "adventure/field/TilemapActor.h"

#include "adventure/field/ActorNotice.h"
#include "adventure/field/TA_Image_Resolve_Pack.h"
#include "present/images/BirchBitmap.h"

#include "FieldFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace {

using ktest::FieldTest;

TEST(TilemapActorFacing, BestFacingTable)
{
    // Facings run clockwise on the screen from 0 for north to 7 for north-west, with y growing
    // downwards. The nearest of the eight directions wins, so the borders lie 22.5 degrees to
    // either side: 10, 3 is about 17 degrees below east and stays 2, while 10, 5 is about 27
    // degrees and becomes 3. Two equal points give 0.
    const struct
    {
        float mX2, mY2;
        int mFacing;
    } tCases[] = {
        { 0, 0, 0 },      { 10, 0, 2 },   { 0, 10, 4 },    { -10, 10, 5 },  { -10, 0, 6 },  { 0, -10, 0 },
        { 10, -10, 1 },   { 10, 10, 3 },  { -10, -10, 7 }, { 10, 3, 2 },    { 10, 5, 3 },   { -10, -1, 6 },
        // Exactly 7/8 of a half turn: west.
        { std::cos(2.7488935f) * 100.0f, std::sin(2.7488935f) * 100.0f, 6 },
    };
    for (const auto& rCase : tCases) {
        EXPECT_EQ(TilemapActor::GetBestFacing(0.0f, 0.0f, rCase.mX2, rCase.mY2), rCase.mFacing)
            << rCase.mX2 << ", " << rCase.mY2;
    }
}

TEST_F(FieldTest, ConstructionDefaults)
{
    TilemapActor tActor;
    // The type is checked by its bare number, so a changed type code fails here even if the code
    // using the constant still agrees with itself.
    EXPECT_TRUE(tActor.IsOfType(1003));
    EXPECT_FALSE(tActor.IsOfType(1000));
    EXPECT_EQ(tActor.GetFacing(), 4);
    // The view angle belongs to the facing: 45 degrees per step with east at 0, so the default
    // facing 4, south, gives 90.
    EXPECT_FLOAT_EQ(tActor.GetViewAngle(), 90.0f);
    EXPECT_FLOAT_EQ(tActor.GetMoveSpeed(), 1.25f);
    // One and a half times the walking speed: 1.25 * 1.5 = 1.875.
    EXPECT_FLOAT_EQ(tActor.GetRunSpeed(), 1.875f);
    EXPECT_FLOAT_EQ(tActor.GetFrameSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(tActor.GetRunTicksPerFrame(), 8.0f);
    // -2 stands for no override. Placing an actor puts the depth back to this value unless it is
    // pinned.
    EXPECT_FLOAT_EQ(tActor.GetOverrideDepth(), -2.0f);
    EXPECT_FLOAT_EQ(tActor.GetOffsetX(), -8.0f);
    EXPECT_FLOAT_EQ(tActor.GetOffsetY(), -16.0f);
    // A new actor's activation area is one unit wide at -100, away from the actor's own position.
    // ResolveActivationDimensions is the call that places it in front of the actor.
    EXPECT_FLOAT_EQ(tActor.GetActivationDimensions().mLft, -100.0f);
    EXPECT_FLOAT_EQ(tActor.GetActivationDimensions().GetWidth(), 1.0f);
    // These statics start as the words Unset and None and not as null pointers, so code testing
    // them has to compare text.
    EXPECT_STREQ(TilemapActor::xEnemyCreationPath, "Unset");
    EXPECT_STREQ(TilemapActor::xEnemyShadowPath, "None");
    EXPECT_FLOAT_EQ(TilemapActor::xToughnessLookups[2][2], 0.8f);
    // The record of unresolved paths does not exist until an image path has to be stored.
    EXPECT_EQ(tActor.GetImagePathRecord(), nullptr);
}

TEST_F(FieldTest, PositionsTable)
{
    // Tile positions are cut to whole tiles and then offset by 4, 8 pixels: 2.9 becomes tile 2 and
    // 2 * 16 + 4 = 36, 0.5 becomes tile 0 and 8. A tile of 1e30 is held at 62499999, giving
    // 62499999 * 16 + 8 = 999999992. Pixel positions are stored as given, even when broken, and
    // just the tile made from them is held in range: -1e30 gives -1e9 / 16 = -62500000, and a
    // value that is not a number gives 0.
    const struct
    {
        bool mByPixel;
        float mX, mY;
        float mWorldX, mWorldY;
        int mTileX, mTileY;
    } tCases[] = {
        { false, 2, 3, 36, 56, 2, 3 },
        { true, 36, 56, 36, 56, 2, 3 },
        { false, 2.9f, 0.5f, 36, 8, 2, 0 },
        { true, 15.9f, 16.0f, 15.9f, 16.0f, 0, 1 },
        // Out of range or not a number: held where pixels still count.
        { false, NAN, 1e30f, 4, 999999992.0f, 0, 62499999 },
        { true, NAN, -1e30f, NAN, -1e30f, 0, -62500000 },
    };
    for (const auto& rCase : tCases) {
        TilemapActor tActor;
        // An unpinned depth is set first, so that both ways of placing can be seen to clear it to
        // -2.
        tActor.SetOverrideDepth(0.5f);
        if (rCase.mByPixel) tActor.SetPositionByPixel(rCase.mX, rCase.mY);
        else tActor.SetPosition(rCase.mX, rCase.mY);
        // A value that is not a number never equals itself, so this case needs its own test and
        // cannot use the comparison below.
        if (std::isnan(rCase.mWorldX)) EXPECT_TRUE(std::isnan(tActor.GetWorldX()));
        else EXPECT_FLOAT_EQ(tActor.GetWorldX(), rCase.mWorldX) << rCase.mX;
        EXPECT_FLOAT_EQ(tActor.GetWorldY(), rCase.mWorldY) << rCase.mY;
        EXPECT_EQ(tActor.GetX(), rCase.mTileX) << rCase.mX;
        EXPECT_EQ(tActor.GetY(), rCase.mTileY) << rCase.mY;
        EXPECT_FLOAT_EQ(tActor.GetOverrideDepth(), -2.0f);
    }

    // A pinned depth survives placing.
    TilemapActor tPinned;
    // The depth has to be set before the flag. Once the flag is on, SetOverrideDepth is ignored,
    // as the 0.5 shows.
    tPinned.SetOverrideDepth(0.25f);
    tPinned.SetIgnoreDepthOverride(true);
    tPinned.SetOverrideDepth(0.5f);
    tPinned.SetPosition(1, 1);
    tPinned.SetPositionByPixel(3, 3);
    EXPECT_FLOAT_EQ(tPinned.GetOverrideDepth(), 0.25f);
}

TEST_F(FieldTest, SetterRules)
{
    TilemapActor tActor;
    // Move speeds have a floor of 0.1 and frame speeds a floor of 1. NAN also ends at the floor,
    // which a plain 'less than' test would miss, since comparisons with NAN are false.
    const struct
    {
        float mIn, mOut;
    } tSpeeds[] = { { 0, 0.1f }, { -3, 0.1f }, { NAN, 0.1f }, { 2.5f, 2.5f } },
      tFrames[] = { { 0, 1 }, { 0.5f, 1 }, { 12, 12 } };
    for (const auto& rCase : tSpeeds) {
        tActor.SetMoveSpeed(rCase.mIn);
        EXPECT_FLOAT_EQ(tActor.GetMoveSpeed(), rCase.mOut) << rCase.mIn;
    }
    // The running speed is a value of its own: changing the walking speed does not scale it.
    EXPECT_FLOAT_EQ(tActor.GetRunSpeed(), 1.875f);
    for (const auto& rCase : tFrames) {
        tActor.SetFrameSpeed(rCase.mIn);
        EXPECT_FLOAT_EQ(tActor.GetFrameSpeed(), rCase.mOut) << rCase.mIn;
    }
    // A range as small as 0.5 switches autofire off and is stored as 0, not as the number given.
    tActor.SetAutofire(0.5f);
    EXPECT_FALSE(tActor.IsAutofiring());
    EXPECT_FLOAT_EQ(tActor.GetAutofireRange(), 0.0f);
    tActor.SetAutofire(32.0f);
    EXPECT_TRUE(tActor.IsAutofiring());

    // Facings outside 0 to 7 are ignored, neither wrapped nor clamped: 9 does not become 1, and
    // the default 4 stays.
    tActor.SetFacing(9);
    tActor.SetFacing(-1);
    EXPECT_EQ(tActor.GetFacing(), 4);
    tActor.SetFacing(2);
    EXPECT_FLOAT_EQ(tActor.GetViewAngle(), 0.0f);

    tActor.SetActivationScript("Talk.lua");
    EXPECT_STREQ(tActor.GetActivationScript(), "Talk.lua");
    // The word null in upper or lower case clears the script, which lets a script file remove it
    // by text.
    tActor.SetActivationScript("nULL");
    EXPECT_EQ(tActor.GetActivationScript(), nullptr);

    tActor.ForceMoving(7);
    EXPECT_TRUE(tActor.IsMoving());
    EXPECT_EQ(tActor.GetMoveTimer(), 7);
    tActor.SetRemainders(0.5f, -0.5f);
    // A negative timer stops the actor and clears its remainders, yet is stored as given, so the
    // timer reads -1 and not 0.
    tActor.ForceMoving(-1);
    EXPECT_FALSE(tActor.IsMoving());
    EXPECT_EQ(tActor.GetMoveTimer(), -1);
    EXPECT_FLOAT_EQ(tActor.GetRemainderX(), 0.0f);

    // Facing a point leaves the facing alone on the actor's own pixel.
    tActor.SetPositionByPixel(10, 10);
    tActor.SetFacingToPoint(10, 10);
    EXPECT_EQ(tActor.GetFacing(), 2);
    // The point is straight above the actor at 10, 10, so it turns north.
    tActor.SetFacingToPoint(10, 0);
    EXPECT_EQ(tActor.GetFacing(), 0);
}

TEST_F(FieldTest, PositionClipBoxIncludesItsEdges)
{
    TilemapActor tActor;
    tActor.SetPositionByPixel(20, 30);
    // The point lies in the box, but an actor without its collision flag blocks nothing. The
    // override variant on the next line ignores the flag.
    EXPECT_FALSE(tActor.IsPositionClipped(20, 30));
    EXPECT_TRUE(tActor.IsPositionClippedOverride(28, 38));
    tActor.SetCollisionFlag(true);
    // The box runs from the actor's position to 8 pixels beyond it with both ends included: 20 to
    // 28 across and 30 to 38 down. Each rejected point is one pixel outside on a single axis.
    const struct
    {
        int mX, mY;
        bool mIn;
    } tCases[] = { { 20, 30, true }, { 28, 38, true }, { 19, 30, false }, { 29, 38, false }, { 24, 39, false } };
    for (const auto& rCase : tCases) EXPECT_EQ(tActor.IsPositionClipped(rCase.mX, rCase.mY), rCase.mIn) << rCase.mX;
}

TEST_F(FieldTest, ImagesAndDeferredPaths)
{
    mLibrary->AddPath("Root/Images/Test/Actor/");
    mLibrary->RegisterPointer("Root/Images/Test/Actor/A", new BirchBitmap(), BirchBitmap::DeleteThis);
    auto* rA = static_cast<BirchBitmap*>(mLibrary->GetEntry("Root/Images/Test/Actor/A"));

    ktest::StderrCapture tCapture;
    TilemapActor tPlain;
    tPlain.SetMoveImage(2, 1, "Root/Images/Test/Actor/A");
    // Facing 8 is past the last one, 7, and run frame 4 is past the last frame, 3. Such calls
    // store nothing; reading run frame 3 afterwards shows that the index was not clamped into the
    // neighbouring slot.
    tPlain.SetMoveImage(8, 0, "Root/Images/Test/Actor/A");
    tPlain.SetRunImage(2, 4, "Root/Images/Test/Actor/A");
    EXPECT_EQ(tPlain.GetMoveImage(2, 1), rA);
    EXPECT_EQ(tPlain.GetMoveImage(8, 0), nullptr);
    EXPECT_EQ(tPlain.GetRunImage(2, 3), nullptr);

    // Switched on before the actor is made and before its images are set, so that paths without a
    // loaded image are written down and not lost.
    TilemapActor::xShouldStoreImagePaths = true;
    auto* tLate = new TilemapActor();
    mEntities->RegisterPointer("Late", tLate, RootObject::DeleteThis);
    // Image B is not in the library yet, so this path goes into the record.
    tLate->SetMoveImage(0, 0, "Root/Images/Test/Actor/B");
    tLate->SetRunImage(1, 2, "Root/Images/Test/Actor/B");
    // Image A is already loaded and is used at once, which is why its slot in the record stays an
    // empty string.
    tLate->SetMoveImage(0, 1, "Root/Images/Test/Actor/A");
    tLate->AddSpecialFrame("Wave", "Root/Images/Test/Actor/B");
    ASSERT_NE(tLate->GetImagePathRecord(), nullptr);
    EXPECT_STREQ(tLate->GetImagePathRecord()->mMovePaths[0][0], "Root/Images/Test/Actor/B");
    EXPECT_STREQ(tLate->GetImagePathRecord()->mMovePaths[0][1], "");
    // A special frame with a missing image is put off as well, so it does not count until the pass
    // has resolved it.
    EXPECT_EQ(tLate->GetSpecialFramesTotal(), 0);

    // The images arrive; one pass resolves them and drops the record.
    mLibrary->RegisterPointer("Root/Images/Test/Actor/B", new BirchBitmap(), BirchBitmap::DeleteThis);
    auto* rB = static_cast<BirchBitmap*>(mLibrary->GetEntry("Root/Images/Test/Actor/B"));
    // The pass does nothing while the switch is off, even for an actor that has a record, so the
    // switch has to be turned back on before the second call.
    TilemapActor::xShouldStoreImagePaths = false;
    TilemapActor::ReresolveAllImages();
    EXPECT_EQ(tLate->GetMoveImage(0, 0), nullptr) << "does nothing while paths are not stored";
    TilemapActor::xShouldStoreImagePaths = true;
    TilemapActor::ReresolveAllImages();
    EXPECT_EQ(tLate->GetMoveImage(0, 0), rB);
    EXPECT_EQ(tLate->GetRunImage(1, 2), rB);
    EXPECT_EQ(tLate->GetMoveImage(0, 1), rA);
    EXPECT_EQ(tLate->GetSpecialFramesTotal(), 1);
    // Once resolved, the record is dropped and the actor no longer stores paths. The image set
    // directly, A, is left as it was.
    EXPECT_EQ(tLate->GetImagePathRecord(), nullptr);
    EXPECT_FALSE(tLate->StoresImagePaths());
}

TEST_F(FieldTest, SpecialFramesAndFlashTimings)
{
    mLibrary->AddPath("Root/Images/Test/Actor/");
    mLibrary->RegisterPointer("Root/Images/Test/Actor/Stand", new BirchBitmap(), BirchBitmap::DeleteThis);
    mLibrary->RegisterPointer("Root/Images/Test/Actor/Wave", new BirchBitmap(), BirchBitmap::DeleteThis);
    auto* rStand = static_cast<BirchBitmap*>(mLibrary->GetEntry("Root/Images/Test/Actor/Stand"));
    auto* rWave = static_cast<BirchBitmap*>(mLibrary->GetEntry("Root/Images/Test/Actor/Wave"));

    TilemapActor tActor;
    // A new actor faces 4 with its timer at 0, so this slot is the one ResolveFrame returns while
    // no special frame is active.
    tActor.SetMoveImage(4, 0, "Root/Images/Test/Actor/Stand");
    tActor.AddSpecialFrame("Wave", "Root/Images/Test/Actor/Wave");
    // No image is registered under this path, so the frame is not added, and activating it by name
    // later has no effect.
    tActor.AddSpecialFrame("Gone", "Root/Images/Test/Actor/Missing");
    EXPECT_EQ(tActor.GetSpecialFramesTotal(), 1);
    tActor.ActivateSpecialFrame("Gone");
    EXPECT_FALSE(tActor.IsSpecialFrameActive());
    EXPECT_EQ(tActor.ResolveFrame(), rStand);

    // The flash holds the standing pose, shows the reserve frame from tick 75 and ends at 150.
    tActor.ActivateFlashwhite();
    tActor.SetReserveFrame("Wave");
    const struct
    {
        int mTick;
        bool mFlashing;
        BirchBitmap* rFrame;
    } tCases[] = { { 1, true, rStand }, { 74, true, rStand }, { 75, true, rWave }, { 149, true, rWave }, { 150, false, rWave } };
    // The tick count carries over from row to row, so the rows have to be in rising order; the
    // last one is reached after 150 updates in all.
    int tTick = 0;
    for (const auto& rCase : tCases) {
        while (tTick < rCase.mTick) {
            tActor.Update();
            tTick++;
        }
        EXPECT_EQ(tActor.IsFlashingWhite(), rCase.mFlashing) << rCase.mTick;
        // From tick 75 the reserve frame takes over as the shown frame, and it stays after the
        // flash has ended, so the actor does not fall back to the standing pose.
        EXPECT_EQ(tActor.ResolveFrame(), rCase.rFrame) << rCase.mTick;
        // The timer stops at 150, the tick on which the flash ends, and does not go back to 0.
        EXPECT_EQ(tActor.GetFlashTimer(), rCase.mFlashing ? rCase.mTick : 150);
    }
    // The reserve name is used up by the flash, so a later flash does not show it again by itself.
    EXPECT_EQ(tActor.GetReserveFrame(), nullptr);

    // The alpha climbs to 1, holds there through ticks 75 and 89, and falls to 0 at 150. The curve
    // is not symmetric: 30 ticks after the start it is 0.75, but 30 ticks before the end it is
    // 0.25.
    const struct
    {
        int mTimer;
        float mAlpha;
    } tAlphas[] = { { 0, 0.0f }, { 30, 0.75f }, { 75, 1.0f }, { 89, 1.0f }, { 120, 0.25f }, { 150, 0.0f } };
    for (const auto& rCase : tAlphas) {
        EXPECT_NEAR(TilemapActor::ComputeFlashAlpha(rCase.mTimer), rCase.mAlpha, 1e-5f) << rCase.mTimer;
    }

    // The word null serves as a command here: it switches the special frame off but keeps the
    // list, which WipeSpecialFrames empties.
    tActor.ActivateSpecialFrame("null");
    EXPECT_FALSE(tActor.IsSpecialFrameActive());
    EXPECT_EQ(tActor.GetSpecialFrame(), nullptr);
    tActor.WipeSpecialFrames();
    EXPECT_EQ(tActor.GetSpecialFramesTotal(), 0);
}

TEST_F(FieldTest, UpdateAnimatesStopsAndDespawns)
{
    TilemapActor tActor;
    tActor.ForceMoving(5);
    // Three ticks after the last movement the walk cycle stops.
    for (int i = 0; i < 3; i++) tActor.Update();
    EXPECT_TRUE(tActor.IsMoving());
    // The fourth update without movement ends the walk cycle and sets the timer back to 0, so the
    // actor stands in its first frame.
    tActor.Update();
    EXPECT_FALSE(tActor.IsMoving());
    EXPECT_EQ(tActor.GetMoveTimer(), 0);

    // Fast auto-animation advances each tick; a held actor waits out its negative timer.
    auto* tDespawner = new TilemapActor();
    mEntities->RegisterPointer("Poof", tDespawner, RootObject::DeleteThis);
    tDespawner->SetAutoAnimateFastFlag(true);
    tDespawner->SetAutoDespawn(true);
    // Two updates are spent counting this down to 0, and the walk timer does not advance in either
    // of them.
    tDespawner->SetNegativeMoveTimer(2);
    tDespawner->Update();
    tDespawner->Update();
    EXPECT_EQ(tDespawner->GetMoveTimer(), 0);
    EXPECT_EQ(tDespawner->GetNegativeMoveTimer(), 0);
    // The default speed is 10 ticks per frame, so the four walk frames take 40 ticks. At 39 the
    // last frame is still showing; the next update reaches 40 and marks the actor for removal. It
    // is still registered then, which is why its timer can be read.
    for (int i = 0; i < 39; i++) tDespawner->Update();
    EXPECT_FALSE(tDespawner->IsSelfDestructing());
    tDespawner->Update();
    EXPECT_EQ(tDespawner->GetMoveTimer(), 40);
    EXPECT_TRUE(tDespawner->IsSelfDestructing());

    // Slow auto-animation advances on every third logic tick.
    TilemapActor tSlow;
    tSlow.SetAutoAnimateFlag(true);
    // The start is read and not assumed, since auto animation may begin on any whole frame; at 10
    // ticks per frame that is a multiple of 10.
    const int tStart = tSlow.GetMoveTimer();
    EXPECT_EQ(tStart % 10, 0);
    for (uint32_t t = 1; t <= 9; t++) {
        // Update reads the shared logic clock, which nothing advances here, so the test sets it by
        // hand. Of the ticks 1 to 9, just 3, 6 and 9 move the timer, hence the + 3.
        Global::Shared()->gLogicTicks = t;
        tSlow.Update();
    }
    EXPECT_EQ(tSlow.GetMoveTimer(), tStart + 3);

    // A disabled actor does nothing; an oscillating one bobs while not flashing.
    TilemapActor tBob;
    tBob.SetOscillateFlag(true);
    const int tBobStart = tBob.GetOscillateTimer();
    tBob.Update();
    EXPECT_EQ(tBob.GetOscillateTimer(), tBobStart + 1);
    // Disabling comes after one update that did advance the bob, so the unchanged timer below is
    // due to the flag.
    tBob.SetDisable(true);
    tBob.Update();
    EXPECT_EQ(tBob.GetOscillateTimer(), tBobStart + 1);
}

TEST_F(FieldTest, ActivationBoxTable)
{
    // The counter function lives in the Lua state, while the activation script is a separate file
    // that calls it. The global gArg keeps the argument of the last run, which tells a normal
    // activation, Hello, from autofire, Auto.
    ASSERT_TRUE(Run("function gCount(a) gHits = (gHits or 0) + 1 gArg = a end"));
    const std::string tScript = mWorkDir.Write("Talk.lua", "gCount(LM_GetScriptArgument(0)) gActive = TA_GetProperty('Name')");
    auto* tActor = MakeActor("Sage", 100, 100);
    tActor->SetActivationScript(tScript.c_str());
    // The plain box, direction -1, reaches from 96 to 112 with its edges included. A direction of
    // 0, 2, 4 or 6 stretches that one side by 16 pixels: east to 128, north up to 80. The diagonal
    // 3 stretches nothing, so 128, 100 is refused.
    const struct
    {
        int mDirection;
        int mX, mY;
        bool mTaken;
    } tCases[] = {
        { -1, 96, 96, true },   { -1, 112, 112, true }, { -1, 95, 100, false }, { -1, 113, 100, false },
        { 2, 128, 100, true },  { 2, 129, 100, false }, { 0, 100, 80, true },   { 0, 100, 79, false },
        { 4, 100, 128, true },  { 6, 80, 100, true },   { 6, 79, 100, false },  { 3, 128, 100, false },
    };
    int tExpected = 0;
    for (const auto& rCase : tCases) {
        tActor->SetExtendedActivationDirection(rCase.mDirection);
        EXPECT_EQ(tActor->HandleActivation(rCase.mX, rCase.mY), rCase.mTaken) << rCase.mDirection << " " << rCase.mX;
        if (rCase.mTaken) tExpected++;
    }
    // The script must have run once per accepted row and not at all for the refused ones: six
    // times here.
    EXPECT_EQ(GlobalNumber("gHits"), tExpected);
    EXPECT_EQ(GlobalText("gArg"), "Hello");
    // The actor is made the active object while its script runs, so the script can use the TA_
    // functions without naming it.
    EXPECT_EQ(GlobalText("gActive"), "Sage");

    tActor->SetDisable(true);
    // The point is on the actor itself, so the refusal comes from the disabled state alone.
    EXPECT_FALSE(tActor->HandleActivation(100, 100));
    tActor->SetDisable(false);
    tActor->SetActivationScript(nullptr);
    EXPECT_FALSE(tActor->HandleActivation(100, 100));

    // Field enemies and wandering characters answer through the enemy handler, which
    // runs no script, even with an activation script and the point in the box.
    auto* tEnemy = MakeActor("Golem", 100, 100);
    tEnemy->SetActivationScript(tScript.c_str());
    tEnemy->ActivateEnemyMode("STD|Field|Golem");
    auto* tWanderer = MakeActor("Walker", 100, 100);
    tWanderer->SetActivationScript(tScript.c_str());
    tWanderer->ActivateWanderMode();
    EXPECT_FALSE(tEnemy->HandleActivation(100, 100));
    EXPECT_FALSE(tWanderer->HandleActivation(100, 100));
    // The count is compared once more because a false return alone would not show that the script
    // stayed unrun.
    EXPECT_EQ(GlobalNumber("gHits"), tExpected);

    // Autofire: inside the range runs the script with "Auto" and sets the cooldown.
    tActor->SetActivationScript(tScript.c_str());
    tActor->SetAutofire(32.0f);
    // The point is 32 pixels from the actor at 100, equal to the range, and is refused; at 31 the
    // script runs.
    EXPECT_FALSE(tActor->HandleAutoActivation(132, 100));
    EXPECT_TRUE(tActor->HandleAutoActivation(131, 100));
    EXPECT_EQ(TilemapActor::xAutofireCooldown, 1);
    EXPECT_EQ(GlobalText("gArg"), "Auto");
}

TEST_F(FieldTest, ActivationAreaFollowsTheFacing)
{
    TilemapActor tActor;
    tActor.SetPositionByPixel(100, 100);
    // The area's centre lies 6 pixels ahead of the point 4, 4 inside the actor, here 104, 104.
    // North gives 104 - 6 = 98. On a diagonal the 6 is split by the cosine of 45 degrees, about
    // 4.243 on each axis, so facing 3 gives 108.243. The area stays 10 wide for each facing
    // tested.
    const struct
    {
        int mFacing;
        float mX, mY;
    } tCases[] = { { 0, 104, 98 }, { 2, 110, 104 }, { 4, 104, 110 }, { 6, 98, 104 }, { 3, 108.24264f, 108.24264f } };
    for (const auto& rCase : tCases) {
        tActor.SetFacing(rCase.mFacing);
        // The area is worked out by this call from the position and facing at that moment, so it
        // has to follow SetFacing.
        tActor.ResolveActivationDimensions();
        const TwoDimensionReal& rArea = tActor.GetActivationDimensions();
        EXPECT_NEAR(rArea.mXCenter, rCase.mX, 1e-3f) << rCase.mFacing;
        EXPECT_NEAR(rArea.mYCenter, rCase.mY, 1e-3f) << rCase.mFacing;
        EXPECT_NEAR(rArea.GetWidth(), 10.0f, 1e-4f);
    }
}

TEST_F(FieldTest, FootstepCueTable)
{
    TilemapActor tActor;
    // Run frames last 8 ticks; cues fall on the first tick of frames 1 and 3.
    const struct
    {
        // The frame is the timer divided by 8, wrapped over four frames: 8 is frame 1, the right
        // foot, 24 is frame 3, the left, and 40 is frame 5, which wraps to 1. A timer of 9 is
        // inside frame 1 but past its first tick, and a negative timer gives no cue.
        int mTimer;
        const char* mCue;
    } tCases[] = { { 0, nullptr }, { 8, "World|FootstepR_00" }, { 9, nullptr }, { 16, nullptr },
                   { 24, "World|FootstepL_00" }, { 40, "World|FootstepR_00" }, { -5, nullptr } };
    for (const auto& rCase : tCases) {
        tActor.SetMoveTimer(rCase.mTimer);
        const char* rCue = tActor.GetFootstepSFX(false);
        if (rCase.mCue) EXPECT_STREQ(rCue, rCase.mCue) << rCase.mTimer;
        else EXPECT_EQ(rCue, nullptr) << rCase.mTimer;
    }

    // Silent actors step audibly only with followers; no samples means no cue.
    tActor.SetNoFootstepSounds(true);
    // Tick 8 gives a cue in the table above, so the null that follows is due to the silent flag.
    // With followers the same tick gives the left sample, not the right one.
    tActor.SetMoveTimer(8);
    EXPECT_EQ(tActor.GetFootstepSFX(false), nullptr);
    EXPECT_STREQ(tActor.GetFootstepSFX(true), "World|FootstepL_00");
    TilemapActor::xMaxFootstepSounds = 0;
    EXPECT_EQ(tActor.GetFootstepSFX(true), nullptr);

    // With several samples a foot never repeats its last one.
    TilemapActor::xMaxFootstepSounds = 2;
    TilemapActor tMany;
    std::string tLastRight;
    for (int i = 0; i < 12; i++) {
        tMany.SetMoveTimer(8);
        const std::string tCue = tMany.GetFootstepSFX(false);
        if (tCue[13] != 'R') continue;
        EXPECT_NE(tCue, tLastRight);
        tLastRight = tCue;
    }
}

TEST_F(FieldTest, SpawnedNoticeSitsAboveTheSprite)
{
    TilemapActor tActor;
    tActor.SetPositionByPixel(100, 100);
    // The notice belongs to a level, so without one the call returns null, and callers have to be
    // ready for that. A null text is refused in the same way, even with a level.
    EXPECT_EQ(tActor.SpawnNotice("Hi"), nullptr) << "no adventure level";
    ktest::GridLevel* tLevel = MakeLevel(10, 10);
    EXPECT_EQ(tActor.SpawnNotice(nullptr), nullptr);
    ActorNotice* rNotice = tActor.SpawnNotice("Hi");
    ASSERT_NE(rNotice, nullptr);
    EXPECT_TRUE(tLevel->DoesNoticeExist(rNotice));
    // The notice is centred 4 pixels right of the actor's position and sits 24 pixels above it:
    // 100 + 4 = 104 and 100 - 24 = 76.
    EXPECT_FLOAT_EQ(rNotice->GetX(), 104.0f);
    EXPECT_FLOAT_EQ(rNotice->GetY(), 76.0f);
    EXPECT_EQ(rNotice->GetTimerMax(), 180);
    EXPECT_STREQ(rNotice->GetText(), "Hi");
}

} // namespace
