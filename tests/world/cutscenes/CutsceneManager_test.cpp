// The cutscene manager: blockers, the pending list, drops from inside an event, the
// parallel scripts with their requests, and walks that scripts change under them.
#include "world/cutscenes/CutsceneManager.h"

#include "core/base/BirchLinkedList.h"
#include "platform/audio/AudioFixtures.h"
#include "platform/audio/AudioMixer.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "world/cutscenes/ParallelScriptPack.h"

#include "support/StderrCapture.h"
#include "world/cutscenes/CutsceneFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Feeds Lua calls and directly registered events to a cutscene manager, moves it on by ticks and
// reads the outcome from its queues, from Lua globals and from the log. Events made by plain
// script land in the main queue, while those made by a parallel script land in that script's own
// queue, and the two are walked under different rules. The fixture's Tick updates the main queue,
// then the parallel scripts, then deletes what was dropped. A test that must see the state between
// those steps calls them one by one.
class CutsceneManagerTest : public ktest::CutsceneTest
{
protected:
    // The list hands its elements back without their type, so the cast holds only for the parallel
    // and the suspended list, whose elements are script packs. Slots count from 0 at the head.
    ParallelScriptPack* Pack(BirchLinkedList* pList, int pSlot)
    {
        return static_cast<ParallelScriptPack*>(pList->GetElementBySlot(pSlot));
    }
    int Parallel() const { return mCutscenes->GetParallelScripts()->GetListSize(); }
    int Suspended() const { return mCutscenes->GetSuspendedScripts()->GetListSize(); }
};

// The sound is heard in the tick the audio layer first reports its voice playing.
TEST_F(CutsceneManagerTest, ASoundBehindABlockerPlaysInTheTickTheTimerEnds)
{
    // The order of these locals matters: they are destroyed in reverse, so the guard lets go of
    // the global pointer before the audio manager dies, and the manager dies before the mixer it
    // was given.
    AudioMixer tMixer;
    auto tAudio = std::make_unique<AudioManager>(&tMixer);
    ktest::ValueGuard<AudioManager*> tAudioGuard{Global::Shared()->gAudioManager, tAudio.get()};
    AudioManager::HookToLuaState(L());
    ASSERT_TRUE(ktest::WriteIndexWav(mDir.File("chime.wav"), 44100));
    ASSERT_TRUE(Run("AudioManager_Register('Chime', 'AsSound', 'AsSample', '" + mDir.File("chime.wav") + "')"));
    AudioPackage* rChime = tAudio->GetSoundPack("Chime");
    ASSERT_NE(rChime, nullptr);

    // With the blocker, ticks 1 and 2 lower the timer from 3 to 1 and the walk stops behind it. In
    // tick 3 the timer ends, the blocker is passed in the same walk and the sound starts. Without
    // a blocker the audio event is reached in tick 1, next to the running timer.
    const struct
    {
        const char* mBetween;
        int mTick;
    } tCases[] = {
        { "Cutscene_CreateEvent('Blocker') DL_PopActiveObject()", 3 },
        { "", 1 },
    };
    for (const auto& rCase : tCases) {
        // The chime of the case before may still be playing, which would count as heard in tick 1
        // of this one.
        rChime->Stop();
        ASSERT_TRUE(Run(std::string("Cutscene_CreateEvent('Wait', 'Timer') TimeEvent_SetProperty('Timer', 3) DL_PopActiveObject()") +
                        rCase.mBetween +
                        " Cutscene_CreateEvent('Ding', 'Audio') AudioEvent_SetProperty('Sound', 'Chime') DL_PopActiveObject()"));
        int tHeard = 0;
        // Four ticks are one more than the slower case needs, so a late sound shows up as a wrong
        // number. If it is not heard within them, tHeard stays 0, which matches neither case.
        for (int tTick = 1; tTick <= 4; tTick++) {
            Tick();
            if (!tHeard && rChime->IsPlaying()) tHeard = tTick;
        }
        EXPECT_EQ(tHeard, rCase.mTick) << rCase.mBetween;
        EXPECT_FALSE(mCutscenes->HasAnyEvents());
    }
}

TEST_F(CutsceneManagerTest, EventsMadeDuringTheWalkWaitForTheNextTickBehindTheQueue)
{
    // Maker runs its text during the walk and then leaves, so two events remain. Late is held back
    // until the walk is over and joins behind Slow. It has the default count of 1, so a single
    // update in this tick would have completed and removed it.
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Maker') REvent_SetProperty('InstructionExec', "
                    "\"Cutscene_CreateEvent('Late', 'Timer') DL_PopActiveObject()\") DL_PopActiveObject()"));
    mCutscenes->RegisterEvent(new ktest::LoggingTimer(mLog, "Slow", 5));
    Tick();
    ASSERT_EQ(MainSize(), 2);
    EXPECT_STREQ(mCutscenes->GetMainQueue()->GetNameOfElementBySlot(0), "Slow");
    EXPECT_STREQ(mCutscenes->GetMainQueue()->GetNameOfElementBySlot(1), "Late");
    EXPECT_EQ(static_cast<TimerEvent*>(mCutscenes->GetMainQueue()->GetElementBySlot(1))->GetTicks(), 1)
        << "not updated in the tick it was made";
}

TEST_F(CutsceneManagerTest, DroppingFromInsideAnEventEndsTheWalkAndDeletesAtTheEndOfTheTick)
{
    // Made is created before the drop but is still pending at that moment, not in the queue. The
    // drop therefore takes A, Dropper and B and leaves Made to join the empty queue after the
    // walk.
    const char* cxDropper = "Cutscene_CreateEvent('Dropper') REvent_SetProperty('InstructionExec', "
                            "\"Cutscene_CreateEvent('Made', 'Timer') DL_PopActiveObject() "
                            "Cutscene_CreateEvent('DROPALLEVENTS') DL_PopActiveObject()\") DL_PopActiveObject()";
    mCutscenes->RegisterEvent(new ktest::LoggingTimer(mLog, "A", 5));
    ASSERT_TRUE(Run(cxDropper));
    mCutscenes->RegisterEvent(new ktest::LoggingTimer(mLog, "B", 5));
    // Only the main walk runs here, not a whole Tick, so that the log can be read after the drop
    // and before the deletion.
    mCutscenes->Update();
    EXPECT_EQ(mLog, "A;") << "the walk ends with the drop; nothing is deleted yet";
    ASSERT_EQ(MainSize(), 1);
    EXPECT_STREQ(mCutscenes->GetMainQueue()->GetNameOfElementBySlot(0), "Made");
    mCutscenes->DropListAtEndOfTick();
    EXPECT_EQ(mLog, "A;~A;~B;");

    // A second drop in one tick moves the events one by one onto the existing drop list.
    mLog.clear();
    // This call puts the remaining Made on the drop list, so the list is no longer empty when the
    // new Dropper drops again during the walk. C stands behind Dropper and is deleted without
    // having had an update, hence no "C;" in the log.
    mCutscenes->DropAllEvents();
    ASSERT_TRUE(Run(cxDropper));
    mCutscenes->RegisterEvent(new ktest::LoggingTimer(mLog, "C", 5));
    mCutscenes->Update();
    EXPECT_EQ(mLog, "");
    EXPECT_EQ(MainSize(), 1);
    mCutscenes->DropListAtEndOfTick();
    EXPECT_EQ(mLog, "~C;");
    EXPECT_EQ(MainSize(), 1) << "the event made before the drop survives it";
}

TEST_F(CutsceneManagerTest, ParallelScriptsRunAgainOnlyInTheTickAfterTheirQueueEmpties)
{
    // Creating the script runs it once, so gFeeds is 1 before the first tick. Step goes from 2 to
    // 1 in tick 1 and ends in tick 2, which leaves the queue empty. Tick 3 finds it empty and runs
    // the file again, giving 2 and a fresh Step.
    const std::string tFeed = Script("Feed.lua", "gFeeds = (gFeeds or 0) + 1 "
                                                 "Cutscene_CreateEvent('Step', 'Timer') TimeEvent_SetProperty('Timer', 2) DL_PopActiveObject()");
    ASSERT_TRUE(Run("Cutscene_HandleParallel('Create', 'P', '" + tFeed + "')"));
    EXPECT_EQ(GlobalNumber("gFeeds"), 1);
    EXPECT_FALSE(mCutscenes->HasAnyEvents()) << "the events went to the script's own queue";
    Tick();
    Tick();
    EXPECT_EQ(GlobalNumber("gFeeds"), 1) << "emptied in the second tick";
    Tick();
    EXPECT_EQ(GlobalNumber("gFeeds"), 2);
    EXPECT_EQ(Pack(mCutscenes->GetParallelScripts(), 0)->mEventQueue->GetListSize(), 1);
}

TEST_F(CutsceneManagerTest, SuspendTakesTheFirstOfANameAndRemoveTakesThemAll)
{
    const std::string tFeed = Script("Feed.lua", "Cutscene_CreateEvent('Step', 'Timer') TimeEvent_SetProperty('Timer', 9) DL_PopActiveObject()");
    ASSERT_TRUE(Run("Cutscene_HandleParallel('Create', 'P', '" + tFeed + "') Cutscene_HandleParallel('Create', 'P', '" + tFeed +
                    "') Cutscene_HandleParallel('Create', 'Q', '" + tFeed + "')"));
    // Two packs share the name P, so the test keeps the pointer to the first one to tell which of
    // them was moved.
    ParallelScriptPack* rFirst = Pack(mCutscenes->GetParallelScripts(), 0);
    ASSERT_EQ(Parallel(), 3);

    // The lower-case action works like 'Suspend' further down, as case does not matter in these
    // action words.
    ASSERT_TRUE(Run("Cutscene_HandleParallel('suspend', 'P')"));
    EXPECT_EQ(Parallel(), 2);
    EXPECT_EQ(Pack(mCutscenes->GetSuspendedScripts(), 0), rFirst);
    Tick();
    EXPECT_EQ(static_cast<TimerEvent*>(rFirst->mEventQueue->GetHead())->GetTicks(), 9) << "a suspended queue stays as it was";

    // The order is now second P, Q, first P, so the returned pack sits in slot 2.
    ASSERT_TRUE(Run("Cutscene_HandleParallel('Unsuspend', 'P')"));
    EXPECT_EQ(Pack(mCutscenes->GetParallelScripts(), 2), rFirst) << "back at the tail";
    // Suspend now takes the second P, as it comes first in the list. That leaves one P running and
    // one suspended, and Remove has to search both lists to leave Q alone.
    ASSERT_TRUE(Run("Cutscene_HandleParallel('Suspend', 'P') Cutscene_HandleParallel('Remove', 'P')"));
    EXPECT_EQ(Parallel(), 1);
    EXPECT_EQ(Suspended(), 0);
    // Wrong counts and unknown names do nothing and report nothing.
    ASSERT_TRUE(Run("Cutscene_HandleParallel('Remove') Cutscene_HandleParallel('Remove', 'Q', 'x') Cutscene_HandleParallel('Remove', 'Z')"));
    EXPECT_EQ(Parallel(), 1);
    Tick();
    EXPECT_STREQ(mCutscenes->GetParallelScripts()->GetNameOfElementBySlot(0), "Q");
}

TEST_F(CutsceneManagerTest, TheActiveScriptSuspendsOrDeletesItselfAfterItsUpdate)
{
    const struct
    {
        const char* mAction;
        int mSuspended;
    } tCases[] = { { "SUSPENDTHIS", 1 }, { "DELETETHIS", 0 } };
    for (const auto& rCase : tCases) {
        ASSERT_TRUE(Run("gRuns = 0"));
        // The script makes no events, so its queue is empty and every tick in which it is still
        // listed runs it again. Creation brings gRuns to 1 and the first tick to 2. There the
        // request counts, and the second tick leaves gRuns at 2 because the script is no longer in
        // the parallel list.
        const std::string tSelf = Script("Self.lua", std::string("gRuns = gRuns + 1 Cutscene_HandleParallel('") + rCase.mAction + "')");
        ASSERT_TRUE(Run("Cutscene_HandleParallel('Create', 'S', '" + tSelf + "')"));
        EXPECT_EQ(Parallel(), 1) << "a request made while the script is created does not outlive it";
        Tick();
        EXPECT_EQ(GlobalNumber("gRuns"), 2);
        EXPECT_EQ(Parallel(), 0);
        EXPECT_EQ(Suspended(), rCase.mSuspended) << rCase.mAction;
        Tick();
        EXPECT_EQ(GlobalNumber("gRuns"), 2);
        // In the suspended case Unsuspend first puts the script back among the running ones, so
        // ClearAll has something to clear. In the deleted case no S is left to find.
        ASSERT_TRUE(Run("Cutscene_HandleParallel('Unsuspend', 'S') Cutscene_HandleParallel('ClearAll')"));
        Tick();
        EXPECT_EQ(Parallel() + Suspended(), 0);
    }
}

TEST_F(CutsceneManagerTest, AScriptCreatedInsideAnotherPutsTheOuterOneBack)
{
    // The request at the end is made while Inner is being created from within Outer's walk. It
    // must delete neither of them.
    const std::string tInner = Script("Inner.lua", "Cutscene_CreateEvent('InnerEvent', 'Timer') TimeEvent_SetProperty('Timer', 5) "
                                                   "DL_PopActiveObject() Cutscene_HandleParallel('DELETETHIS')");
    // After is created once the inner creation has returned, so the queue it lands in tells which
    // script is active by then. It has to be Outer's, not Inner's and not the main queue.
    ASSERT_TRUE(Run("function MakeInner() Cutscene_HandleParallel('Create', 'Inner', '" + tInner +
                    "') Cutscene_CreateEvent('After', 'Timer') TimeEvent_SetProperty('Timer', 5) DL_PopActiveObject() end"));
    const std::string tOuter = Script("Outer.lua", "if not gStarted then gStarted = true Cutscene_CreateEvent('Go') "
                                                   "REvent_SetProperty('InstructionExec', 'MakeInner()') DL_PopActiveObject() end");
    ASSERT_TRUE(Run("Cutscene_HandleParallel('Create', 'Outer', '" + tOuter + "')"));
    Tick();
    ASSERT_EQ(Parallel(), 2) << "the inner script's request ended with its creation";
    ParallelScriptPack* rOuter = Pack(mCutscenes->GetParallelScripts(), 0);
    ParallelScriptPack* rInner = Pack(mCutscenes->GetParallelScripts(), 1);
    EXPECT_FALSE(mCutscenes->HasAnyEvents());
    ASSERT_EQ(rOuter->mEventQueue->GetListSize(), 1);
    EXPECT_STREQ(rOuter->mEventQueue->GetNameOfElementBySlot(0), "After");
    // Unlike in the main queue, an event made during a script's walk joins that script's queue at
    // once, so After already drops from 5 to 4 in this tick.
    EXPECT_EQ(static_cast<TimerEvent*>(rOuter->mEventQueue->GetHead())->GetTicks(), 4) << "reached in the same walk";
    ASSERT_EQ(rInner->mEventQueue->GetListSize(), 1);
    EXPECT_EQ(static_cast<TimerEvent*>(rInner->mEventQueue->GetHead())->GetTicks(), 4) << "a new script is walked in the same tick";
}

TEST_F(CutsceneManagerTest, ScriptsRemovedOrSuspendedDuringTheWalkLeaveItIntact)
{
    ASSERT_TRUE(Run("gC = 0"));
    // A's event removes the pack being walked, suspends the one that is next in line and then asks
    // for the deletion of the already removed A. The walk must still get to C, whose count goes
    // from 1 at creation to 2.
    const std::string tA = Script("A.lua", "if not gA then gA = true Cutscene_CreateEvent('Go') REvent_SetProperty('InstructionExec', "
                                           "\"Cutscene_HandleParallel('Remove', 'A') Cutscene_HandleParallel('Suspend', 'B') "
                                           "Cutscene_HandleParallel('DELETETHIS')\") DL_PopActiveObject() end");
    const std::string tB = Script("B.lua", "gB = (gB or 0) + 1");
    const std::string tC = Script("C.lua", "gC = gC + 1");
    ASSERT_TRUE(Run("Cutscene_HandleParallel('Create', 'A', '" + tA + "') Cutscene_HandleParallel('Create', 'B', '" + tB +
                    "') Cutscene_HandleParallel('Create', 'C', '" + tC + "')"));
    Tick();
    EXPECT_EQ(GlobalNumber("gB"), 1) << "suspended before its turn in the walk";
    EXPECT_EQ(GlobalNumber("gC"), 2);
    EXPECT_EQ(Parallel(), 1);
    EXPECT_EQ(Suspended(), 1);
}

TEST_F(CutsceneManagerTest, AnEventThatKeepsCreatingEventsIsStoppedEachTick)
{
    ASSERT_TRUE(Run("gSpawns = 0 function Spawn() gSpawns = gSpawns + 1 Cutscene_CreateEvent('E') "
                    "REvent_SetProperty('InstructionExec', 'Spawn()') DL_PopActiveObject() end"));
    // The condition lets the file start the chain only once, so a rerun of the script could not
    // add spawns to the count.
    const std::string tSpawner = Script("Spawner.lua", "if gSpawns == 0 then Spawn() end");
    ASSERT_TRUE(Run("Cutscene_HandleParallel('Create', 'Loop', '" + tSpawner + "')"));
    ktest::StderrCapture tCapture;
    Tick();
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("keeps creating events"), std::string::npos) << tText;
    // One spawn comes from creating the script. In the tick the first event spawns once and the
    // events made after it spawn up to the limit, so the walk ends with one event that has not run
    // and stays queued.
    EXPECT_EQ(GlobalNumber("gSpawns"), 1 + 1 + CutsceneManager::cxMaxEventsCreatedPerWalk);
    EXPECT_EQ(Pack(mCutscenes->GetParallelScripts(), 0)->mEventQueue->GetListSize(), 1);
}

TEST_F(CutsceneManagerTest, ScriptFunctionErrors)
{
    ktest::StderrCapture tCapture;
    // Scripts follow a create with a pop, so a create that fails has to push too. Otherwise that
    // pop would take off whatever the caller had active.
    ASSERT_TRUE(Run("Cutscene_CreateEvent() DL_PopActiveObject() Cutscene_HandleParallel()"));
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("Cutscene_CreateEvent"), std::string::npos) << tText;
    EXPECT_NE(tText.find("Cutscene_HandleParallel"), std::string::npos) << tText;
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0) << "the failed create pushed the stack first";
}

} // namespace
