// The actor event's instructions on a tile-map actor, one table row each, the rule
// of one marked instruction per subject and tick, and script numbers at the extremes.
#include "world/cutscenes/ActorEvent.h"

#include "adventure/field/TilemapActor.h"
#include "present/images/BirchBitmap.h"

#include "support/StderrCapture.h"
#include "world/cutscenes/CutsceneFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class ActorEventTest : public ktest::CutsceneTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already use its managers. The
        // position (100, 100) and depth 3 set here are the values the tables expect wherever an
        // instruction leaves them alone.
        ktest::CutsceneTest::SetUp();
        mHero = new TilemapActor();
        // The hero is handed over together with its deletion function, and the fixture itself
        // never deletes it.
        mEntities->RegisterPointer("Hero", mHero, RootObject::DeleteThis);
        mHero->SetPositionByPixel(100.0f, 100.0f);
        mHero->SetCollisionDepth(3);
        mHero->SetOverrideDepth(0.5f);
        mLibrary->AddPath("Root/Images/Test/Actor/");
        mLibrary->RegisterPointer("Root/Images/Test/Actor/Wave", new BirchBitmap(), BirchBitmap::DeleteThis);
        mHero->AddSpecialFrame("Wave", "Root/Images/Test/Actor/Wave");
    }
    // One actor event for the hero with the given property call.
    void Queue(const std::string& pProperty)
    {
        // The argument is spliced in as a Lua argument list, so callers write the quotes
        // themselves: "'Face', 0, 0" becomes ActorEvent_SetProperty('Face', 0, 0). The subject is
        // named before the instruction. A failed ASSERT leaves only this helper; the calling test
        // runs on.
        ASSERT_TRUE(Run("Cutscene_CreateEvent('Act', 'Actor') ActorEvent_SetProperty('Subject Name', 'Hero') "
                        "ActorEvent_SetProperty(" + pProperty + ") DL_PopActiveObject()"));
    }
    // Ticks until the queue is empty; the number of ticks taken, 0 past the limit.
    int TicksToFinish(int pLimit = 200)
    {
        // It ticks before it looks, so the smallest success is 1 and 0 can only mean the limit was
        // reached. The default of 200 leaves room for the longest row, 'Merge Party' with 81
        // ticks.
        for (int i = 1; i <= pLimit; i++) {
            Tick();
            if (!mCutscenes->HasAnyEvents()) return i;
        }
        return 0;
    }
    TilemapActor* mHero = nullptr;
};

TEST_F(ActorEventTest, InstructionTable)
{
    const std::string tLong(40, 'w');
    // Each row gives the call, the ticks it takes and the hero's state afterwards. A move without
    // a speed goes one pixel a tick: 'Move Amount', 3, 0 takes 3 ticks, while 10 pixels at speed 5
    // take 2. Facing follows the sign of the offset, with y growing downwards: (2, -5) gives 1,
    // (-3, 0) gives 6, and (0, 0) keeps the 4 set before each row. A teleport depth of -1 keeps
    // the old depth.
    const struct
    {
        std::string mProperty;
        int mTicks;
        int mFacing;
        float mX, mY;
        int mDepth;
        // True when the hero still answers false to CanHandleInstructions() after the row's last
        // tick.
        bool mMarked;
    } tCases[] = {
        { "'Face', 0, 0", 1, 4, 100, 100, 3, true },
        { "'Face', -3, 0", 1, 6, 100, 100, 3, true },
        { "'Face', 2, -5", 1, 1, 100, 100, 3, true },
        { "'Face', 'Other'", 1, 2, 100, 100, 3, true },
        { "'Teleport To', 40, 50", 1, 4, 40, 50, 3, true },
        { "'Teleport To', 40, 50, -1", 1, 4, 40, 50, 3, true },
        { "'Teleport To', 40, 50, 1", 1, 4, 40, 50, 1, true },
        { "'Move To', 110, 100, 5", 2, 2, 110, 100, 3, true },
        { "'Move To', 102, 100", 2, 2, 102, 100, 3, true },
        { "'Move Amount', 3, 0", 3, 2, 103, 100, 3, true },
        { "'Stop Moving'", 1, 4, 100, 100, 3, true },
        { "'Move To While Facing', 100, 104, -1, -1, 4", 1, 7, 100, 104, 3, true },
        { "'Special Frame', 'Wave'", 1, 4, 100, 100, 3, false },
        { "'Flashwhite'", 1, 4, 100, 100, 3, true },
        { "'Reset Move Timer'", 1, 4, 100, 100, 3, false },
        { "'Auto Despawn'", 1, 4, 100, 100, 3, false },
        { "'Negative Move Timer', 7", 1, 4, 100, 100, 3, false },
        { "'Autofold Party'", 1, 4, 100, 100, 3, false },
        { "'Merge Party'", 81, 4, 100, 100, 3, false },
    };
    auto* tOther = new TilemapActor();
    mEntities->RegisterPointer("Other", tOther, RootObject::DeleteThis);
    // Directly to the right of the hero, so 'Face', 'Other' must give 2, the same facing as a move
    // towards larger x.
    tOther->SetPositionByPixel(200.0f, 100.0f);
    for (const auto& rCase : tCases) {
        // Rows change position, facing and depth, so these are put back each time. The special
        // frame, flash and timer are not, because the checks after the loop read what the rows
        // left behind.
        mHero->SetPositionByPixel(100.0f, 100.0f);
        mHero->StopMoving();
        mHero->SetFacing(4);
        mHero->SetCollisionDepth(3);
        mHero->SetOverrideDepth(0.5f);
        Queue(rCase.mProperty);
        EXPECT_EQ(TicksToFinish(), rCase.mTicks) << rCase.mProperty;
        EXPECT_EQ(mHero->GetFacing(), rCase.mFacing) << rCase.mProperty;
        EXPECT_EQ(mHero->GetWorldX(), rCase.mX) << rCase.mProperty;
        EXPECT_EQ(mHero->GetWorldY(), rCase.mY) << rCase.mProperty;
        EXPECT_EQ(mHero->GetCollisionDepth(), rCase.mDepth) << rCase.mProperty;
        EXPECT_EQ(mHero->CanHandleInstructions(), !rCase.mMarked) << rCase.mProperty;
    }
    // The frame set by the 'Special Frame' row has to survive all the rows after it.
    EXPECT_EQ(mHero->GetSpecialFrame(), mLibrary->GetEntry("Root/Images/Test/Actor/Wave"));
    EXPECT_TRUE(mHero->IsSpecialFrameActive());
    // The table's 'Flashwhite' row names no frame, and the reserve frame then reads as the text
    // "NULL", not as a null pointer.
    EXPECT_STREQ(mHero->GetReserveFrame(), "NULL");
    EXPECT_TRUE(mHero->IsFlashingWhite());
    EXPECT_EQ(mHero->GetNegativeMoveTimer(), 7);
    EXPECT_TRUE(mHero->GetAutoAnimateFastFlag());
    EXPECT_TRUE(mHero->GetAutoDespawn());

    Queue("'Flashwhite', '" + tLong + "'");
    TicksToFinish();
    // Of the 40 letters passed in, the first 31 are kept; a longer name is cut, not refused.
    EXPECT_EQ(std::string(mHero->GetReserveFrame()), std::string(31, 'w'));
}

TEST_F(ActorEventTest, NumbersAtTheExtremesAreCheckedBeforeUse)
{
    // A speed that is not finite refuses the instruction (the event then has none and
    // ends at once); targets at the ends of int's range are reached where they lie.
    const struct
    {
        std::string mProperty;
        bool mRefused;
        // The expected x is a float, which cannot hold 2147483647; the nearest value is
        // 2147483648, so that is where the actor arrives.
        float mX;
    } tCases[] = {
        { "'Move To', 110, 100, 0/0", true, 100 },
        { "'Move To', 110, 100, math.huge", true, 100 },
        { "'Move To While Facing', 110, 100, 1, 0, -math.huge", true, 100 },
        { "'Move To', 110, 100, 1e300", false, 110 },
        { "'Move To', 2147483647, 100, 1e300", false, 2147483648.0f },
        { "'Move To', -2147483648, 100, 1e300", false, -2147483648.0f },
        { "'Move To While Facing', 2147483647, 100, 1, 0, 1e300", false, 2147483648.0f },
    };
    for (const auto& rCase : tCases) {
        SCOPED_TRACE(rCase.mProperty);
        mHero->SetPositionByPixel(100.0f, 100.0f);
        mHero->StopMoving();
        // The capture has to surround Queue(), because the refusal is printed while the script
        // runs, before any tick.
        ktest::StderrCapture tErrors;
        Queue(rCase.mProperty);
        const std::string tText = tErrors.Stop();
        // Both parts of the message must be present to count as a refusal, and an accepted number
        // must not produce the pair. 1e300 is finite in Lua though far beyond float's range, so it
        // is accepted.
        EXPECT_EQ(tText.find("ActorEvent_SetProperty: Failed, ") != std::string::npos && tText.find("is not a finite number") != std::string::npos,
                  rCase.mRefused)
            << tText;
        // One tick fits both outcomes: a refused event has nothing to do, and a speed of 1e300
        // covers any distance at once. The position below tells them apart.
        EXPECT_EQ(TicksToFinish(), 1);
        EXPECT_EQ(mHero->GetWorldX(), rCase.mX);
        EXPECT_EQ(mHero->GetWorldY(), 100.0f);
    }
}

TEST_F(ActorEventTest, OneMarkedInstructionPerSubjectAndTick)
{
    // A marked instruction makes the second event wait; a special frame does not.
    const struct
    {
        const char* mFirst;
        // 'Stop Moving' marks the hero in tick 1, so the teleport waits for tick 2. 'Special
        // Frame' leaves him unmarked, and both events finish in tick 1.
        int mTicks;
    } tCases[] = { { "'Stop Moving'", 2 }, { "'Special Frame', 'Wave'", 1 } };
    for (const auto& rCase : tCases) {
        Queue(rCase.mFirst);
        Queue("'Teleport To', 1, 2");
        EXPECT_EQ(TicksToFinish(), rCase.mTicks) << rCase.mFirst;
        EXPECT_EQ(mHero->GetWorldX(), 1.0f);
    }
}

TEST_F(ActorEventTest, AMissingSubjectEndsTheEvent)
{
    ktest::StderrCapture tCapture;
    // The script copies the subject's ID into the global gID so that the test can read it back; 0
    // stands for no subject found.
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Act', 'Actor') ActorEvent_SetProperty('Subject Name', 'Nobody') "
                    "gID = ActorEvent_GetProperty('Subject ID') DL_PopActiveObject()"));
    EXPECT_NE(tCapture.Stop().find("unable to locate TilemapActor Nobody"), std::string::npos);
    EXPECT_EQ(GlobalNumber("gID"), 0);
    EXPECT_EQ(TicksToFinish(), 1);

    // Removed while walking: done in the next update.
    Queue("'Move To', 500, 100, 1");
    // The walk covers 400 pixels at one a tick, so finishing one tick after the removal can only
    // come from the missing hero, not from arriving.
    Tick();
    mEntities->RemovePointer("Hero");
    EXPECT_EQ(TicksToFinish(), 1);
}

} // namespace
