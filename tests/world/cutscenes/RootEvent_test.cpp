// The event base and the timer: the script protocol, instruction text, the data
// functions' type checks, the property functions' errors, and timer and audio counts
// at the ends of int's range.
#include "world/cutscenes/RootEvent.h"

#include "menus/flex/FlexMenu.h"

#include "support/StderrCapture.h"
#include "world/cutscenes/CutsceneFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks single events through the script protocol: a script creates an event, sets it up while it
// is the active object and pops it, then ticks run it and Lua globals or the queue show the
// result. Errors are looked for in the captured error output, because a failing script function
// reports there and lets the rest of the script go on. Events left over at the end of a looped
// case are dropped and deleted so that the next case starts with an empty queue.
class RootEventTest : public ktest::CutsceneTest
{
};

TEST_F(RootEventTest, AnEventWithoutKindOrPropertyGoesAfterItsFirstUpdate)
{
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Plain') DL_PopActiveObject()"));
    ASSERT_TRUE(mCutscenes->HasAnyEvents());
    Tick();
    EXPECT_FALSE(mCutscenes->HasAnyEvents());
}

TEST_F(RootEventTest, AScriptEventRunsEveryTickUntilItsScriptSaysComplete)
{
    // Argument 0 is 0 when the script is set and 1 on an update, and each run appends it with six
    // decimals. "0.0000001.0000001.000000" therefore reads as set-up, update, update. The second
    // case lacks the last part, as its event is gone after the first tick.
    const struct
    {
        const char* mScript;
        const char* mRuns;
        bool mQueued;
    } tCases[] = {
        // Never complete: stays and runs every tick.
        { "gRuns = gRuns .. LM_GetScriptArgument(0)", "0.0000001.0000001.000000", true },
        // Complete at set-up: every update clears the signal, so it runs once more.
        { "gRuns = gRuns .. LM_GetScriptArgument(0) REvent_SetProperty('Script Complete')", "0.0000001.000000", false },
    };
    for (const auto& rCase : tCases) {
        const std::string tPath = Script("Event.lua", rCase.mScript);
        ASSERT_TRUE(Run("gRuns = '' Cutscene_CreateEvent('Scripted') REvent_SetProperty('ScriptExec', '" + tPath + "') DL_PopActiveObject()"));
        Tick();
        Tick();
        EXPECT_EQ(GlobalText("gRuns"), rCase.mRuns) << rCase.mScript;
        EXPECT_EQ(mCutscenes->HasAnyEvents(), rCase.mQueued) << rCase.mScript;
        // Dropping only moves the events to the drop list, and the next call deletes them. The
        // event that never completes would otherwise run on into the next case.
        mCutscenes->DropAllEvents();
        mCutscenes->DropListAtEndOfTick();
    }
}

TEST_F(RootEventTest, InstructionTextRunsOnceWithTheEventActive)
{
    // The text runs in the event's update with the event pushed as active object, so both IDs
    // match. The push has to be undone afterwards, which the null active object at the end shows.
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Said') gMade = RO_GetID() "
                    "REvent_SetProperty('InstructionExec', 'gRuns = (gRuns or 0) + 1 gActive = RO_GetID()') DL_PopActiveObject()"));
    Tick();
    Tick();
    EXPECT_EQ(GlobalNumber("gRuns"), 1);
    EXPECT_EQ(GlobalNumber("gActive"), GlobalNumber("gMade"));
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
}

TEST_F(RootEventTest, EventDataBelongsToTheEventAndNeedsOne)
{
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Holder') REvent_DefineData('Count', 'N', 4) REvent_SetData('Count', 'N', 7) "
                    "gCount = REvent_GetData('Count', 'N') DL_PopActiveObject()"));
    EXPECT_EQ(GlobalNumber("gCount"), 7);

    // A menu is a valid active object but not an event, so the call must report an error and leave
    // the stack as it found it.
    FlexMenu tMenu;
    mLibrary->PushActiveEntity(&tMenu);
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("REvent_DefineData('Count', 'N', 4)"));
    EXPECT_NE(tCapture.Stop().find("REvent_DefineData"), std::string::npos);
    EXPECT_EQ(mLibrary->GetActiveObject(), &tMenu);
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 1);
    // The stack holds the address of a local, so the menu has to come off before it goes out of
    // scope.
    mLibrary->PopActiveEntity();
}

TEST_F(RootEventTest, TimerPropertiesAndTheKindCheck)
{
    // The kind is matched without regard to case. The third argument is the maximum, and raising
    // it from 0 to 1 does not cut the count of 4.
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Wait', 'timer') TimeEvent_SetProperty('Timer', 4, 0) "
                    "gTicks = TimeEvent_GetProperty('Timer') gMax = TimeEvent_GetProperty('Timer Max') DL_PopActiveObject()"));
    EXPECT_EQ(GlobalNumber("gTicks"), 4);
    EXPECT_EQ(GlobalNumber("gMax"), 1) << "a maximum of 0 or less becomes 1";
    for (int i = 0; i < 3; i++) Tick();
    EXPECT_TRUE(mCutscenes->HasAnyEvents());
    Tick();
    EXPECT_FALSE(mCutscenes->HasAnyEvents()) << "four ticks complete in the fourth update";

    ktest::StderrCapture tCapture;
    // The timer function refuses an audio event, and 'Volume' is no property the audio function
    // knows, so both calls report. The script still runs on to create the last event.
    ASSERT_TRUE(Run("Cutscene_CreateEvent('Wait', 'Audio') TimeEvent_SetProperty('Timer', 4) "
                    "AudioEvent_SetProperty('Volume', 3) DL_PopActiveObject()"
                    "Cutscene_CreateEvent('One', 'Timer', 'extra') gType = RO_GetType() DL_PopActiveObject()"));
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("TimeEvent_SetProperty"), std::string::npos) << tText;
    EXPECT_NE(tText.find("Volume"), std::string::npos) << tText;
    EXPECT_EQ(GlobalNumber("gType"), RootEvent::cxTypeCode) << "more than two arguments make a plain event";
}

TEST_F(RootEventTest, TimerAndAudioCountsAtTheExtremesEndInTheirUpdate)
{
    // The updates each event takes to complete. The lowest int must not wrap round
    // to the highest when it is lowered.
    const struct
    {
        const char* mCount;
        int mUpdates;
    } tCases[] = {
        { "-2147483648", 1 }, { "-1e300", 1 }, { "-math.huge", 1 }, { "0/0", 1 }, { "-1", 1 },
        { "0", 1 },           { "1", 1 },      { "3", 3 },
    };
    // Each entry closes the create call with a kind and opens the property call, so the count and
    // a bracket complete it, as in "'Timer') TimeEvent_SetProperty('Timer', 3)".
    const char* const cxSetters[] = { "'Timer') TimeEvent_SetProperty('Timer', ", "'Audio') AudioEvent_SetProperty('Delay', " };
    for (const char* rSetter : cxSetters) {
        for (const auto& rCase : tCases) {
            SCOPED_TRACE(std::string(rSetter) + rCase.mCount);
            ASSERT_TRUE(Run(std::string("Cutscene_CreateEvent('Count', ") + rSetter + rCase.mCount + ") DL_PopActiveObject()"));
            int tUpdates = 0;
            // The limit of 10 lies above the longest expected run of 3. A count that wrapped to
            // the highest int fails the comparison instead of looping for some two billion ticks.
            while (mCutscenes->HasAnyEvents() && tUpdates < 10) {
                Tick();
                tUpdates++;
            }
            EXPECT_EQ(tUpdates, rCase.mUpdates);
            mCutscenes->DropAllEvents();
            mCutscenes->DropListAtEndOfTick();
        }
    }
}

} // namespace
