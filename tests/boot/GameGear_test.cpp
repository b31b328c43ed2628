// The frame handlers driven with real SDL events: dispatch to the control manager,
// tick counting, the loading screen's hold, frame skipping and the frame-rate log.
#include "boot/GameGear.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "world/resets/ResetManager.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "present/display/DisplayManager.h"
#include "present/ui/LoadInterrupt.h"
#include "support/DeletionQueueGuard.h"
#include "support/PrintLevelGuard.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <cstring>

namespace {

// Handlers are plain functions that receive only the package, so their calls are counted at file
// scope. Tests that use the count start it at 0 through a ValueGuard.
int gxLogicCalls = 0;
void CountingLogic(MainPackage&)
{
    gxLogicCalls++;
}

class GameGearTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Dispatch takes the first event in the queue, so one left by an earlier test would be
        // handled in place of the event just pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Global* tGlobal = Global::Shared();
        mControls = new ControlManager();
        mEntities = new EntityManager();
        tGlobal->gControlManager = mControls;
        tGlobal->gEntityManager = mEntities;
        // Runs before the test body, so a logic or render handler that a test puts into the record
        // afterwards stays in place.
        GameGear::ShiftTo();
    }
    // The fixture's members are destroyed only after this returns, so mRecord and mQueue outlive
    // the managers deleted here.
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Global* tGlobal = Global::Shared();
        // Only the loading screen test creates one. Deleting it here covers a test that stops at a
        // failed assertion, and for the other tests the delete of a null pointer does nothing.
        delete tGlobal->gLoadInterrupt;
        tGlobal->gLoadInterrupt = nullptr;
        delete mControls;
        delete mEntities;
    }

    // Pushes one event through SDL's queue and hands it to the event handler as the loop would.
    void Dispatch(const SDL_Event& pEvent)
    {
        // SDL_PushEvent takes a non-const event and writes a timestamp into it, hence the copy.
        SDL_Event tCopy = pEvent;
        ASSERT_EQ(SDL_PushEvent(&tCopy), 1) << SDL_GetError();
        // SDL_PeepEvents does not pump, so no fresh input from the system slips in between. The
        // event goes into gCurrentEvent, where the handler looks for it. A failed assertion in
        // this helper leaves only the helper, not the calling test.
        ASSERT_EQ(SDL_PeepEvents(&Global::Shared()->gCurrentEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
        Global::Shared()->gEventHandler(mPackage);
    }

    // The zeroed fields matter: a user event counts as a tick with code 0, while the same event
    // with code 1 is ignored.
    static SDL_Event Tick()
    {
        SDL_Event tEvent{};
        tEvent.type = SDL_USEREVENT;
        return tEvent;
    }
    static SDL_Event Key(Uint32 pType, SDL_Scancode pCode, bool pRepeat)
    {
        SDL_Event tEvent{};
        tEvent.type = pType;
        tEvent.key.keysym.scancode = pCode;
        tEvent.key.repeat = pRepeat ? 1 : 0;
        return tEvent;
    }

    // Declared first, so it is constructed before SetUp changes the shared record and destroyed
    // after the other members.
    ktest::ValueGuard<Global> mRecord{*Global::Shared()};
    // The post-tick step ticks the deletion queue.
    ktest::DeletionQueueGuard mQueue;
    ControlManager* mControls = nullptr;
    EntityManager* mEntities = nullptr;
    MainPackage mPackage;
};

TEST_F(GameGearTest, TimerCallbackPostsOneTickEventAndKeepsItsInterval)
{
    // SDL takes the return value of a timer callback as the next interval, and 0 would cancel the
    // timer. Returning the 16 it was given keeps the ticks coming.
    EXPECT_EQ(Timer_Callback(16, nullptr), 16u);
    SDL_Event tEvent;
    ASSERT_EQ(SDL_PeepEvents(&tEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
    EXPECT_TRUE(IsTickEvent(tEvent));
    EXPECT_EQ(tEvent.user.data1, nullptr);
    // The first peep removed the tick, so an empty queue here shows that just one event was
    // posted.
    EXPECT_EQ(SDL_PeepEvents(&tEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(GameGearTest, TicksCountOnlyAfterAFrameOneSecondIn)
{
    ktest::ValueGuard<int> tCalls(gxLogicCalls, 0);
    Global* tGlobal = Global::Shared();
    tGlobal->gLogicHandler = CountingLogic;
    tGlobal->gLogicTicks = 0;

    mPackage.mLastFrameTime = 0.0;
    Dispatch(Tick());
    EXPECT_EQ(tGlobal->gLogicTicks, 0u);
    mPackage.mLastFrameTime = 0.99;
    Dispatch(Tick());
    EXPECT_EQ(tGlobal->gLogicTicks, 0u);
    // The limit is inclusive: last frame times of 0.0 and 0.99 leave the count at 0, and 1.0
    // brings it to 1.
    mPackage.mLastFrameTime = 1.0;
    Dispatch(Tick());
    EXPECT_EQ(tGlobal->gLogicTicks, 1u);
    // The logic handler ran for the two early ticks too; only the counting waits for the first
    // second.
    EXPECT_EQ(gxLogicCalls, 3);

    // A user event with another code is not a tick.
    SDL_Event tOther = Tick();
    tOther.user.code = 1;
    Dispatch(tOther);
    EXPECT_EQ(gxLogicCalls, 3);
    EXPECT_EQ(tGlobal->gLogicTicks, 1u);
}

TEST_F(GameGearTest, InputReachesTheControlManagerAndQuitSetsTheFlag)
{
    int tKey = 0, tMouse = 0, tJoy = 0;
    // The repeat is sent before the real press, since afterwards a pressed key would already be
    // recorded and the check would prove nothing.
    Dispatch(Key(SDL_KEYDOWN, SDL_SCANCODE_Z, true));
    EXPECT_FALSE(mControls->IsAnyKeyPressed()) << "a key repeat is not a press";

    Dispatch(Key(SDL_KEYDOWN, SDL_SCANCODE_Z, false));
    EXPECT_TRUE(mControls->IsAnyKeyPressed());
    mControls->GetKeyPressCodes(tKey, tMouse, tJoy);
    EXPECT_EQ(tKey, SDL_SCANCODE_Z);
    // The code -2 means that this device has no press to report.
    EXPECT_EQ(tMouse, -2);
    EXPECT_EQ(tJoy, -2);

    SDL_Event tButton{};
    tButton.type = SDL_MOUSEBUTTONDOWN;
    tButton.button.button = SDL_BUTTON_RIGHT;
    Dispatch(tButton);
    mControls->GetKeyPressCodes(tKey, tMouse, tJoy);
    // No tick came between the two presses, so it is the mouse press itself that replaced the
    // key's code.
    EXPECT_EQ(tKey, -2);
    EXPECT_EQ(tMouse, SDL_BUTTON_RIGHT);

    // A canvas-sized window with its first frame laid out: window pixels are canvas units.
    ktest::ValueGuard tViewW(DisplayManager::xViewportW, 1366);
    ktest::ValueGuard tViewH(DisplayManager::xViewportH, 768);
    ktest::ValueGuard tOffsetX(DisplayManager::xHorizontalOffset, 0);
    ktest::ValueGuard tOffsetY(DisplayManager::xVerticalOffset, 0);
    SDL_Event tMotion{};
    tMotion.type = SDL_MOUSEMOTION;
    tMotion.motion.x = 40;
    tMotion.motion.y = 50;
    Dispatch(tMotion);
    SDL_Event tWheel{};
    tWheel.type = SDL_MOUSEWHEEL;
    tWheel.wheel.y = 3;
    Dispatch(tWheel);
    int tX = 0, tY = 0, tZ = 0;
    mControls->GetMouseCoords(tX, tY, tZ);
    EXPECT_EQ(tX, 40);
    EXPECT_EQ(tY, 50);
    // Three turns from the starting value: -100 + 3 = -97.
    EXPECT_EQ(tZ, -97) << "the wheel starts at -100 and adds each turn";

    EXPECT_FALSE(Global::Shared()->gQuit);
    SDL_Event tQuit{};
    tQuit.type = SDL_QUIT;
    Dispatch(tQuit);
    EXPECT_TRUE(Global::Shared()->gQuit);
}

TEST_F(GameGearTest, ATickRunsThePostTickStepAndMarksAFrameDue)
{
    Global* tGlobal = Global::Shared();
    // A full reset still requested would be carried out by the post-tick step and blur what this
    // test looks at.
    tGlobal->gFullResetRequested = false;
    Dispatch(Key(SDL_KEYDOWN, SDL_SCANCODE_A, false));
    mEntities->SetClearAtEndOfTick(true);

    Dispatch(Tick());
    EXPECT_TRUE(mPackage.mTickPending);
    // Post-tick: the press codes are spent and the requested clear has run.
    EXPECT_FALSE(mControls->IsAnyKeyPressed());
    EXPECT_FALSE(mEntities->IsClearingAtEndOfTick());
}

TEST_F(GameGearTest, LoadingScreenWaitingForAKeyHoldsTheTick)
{
    Global* tGlobal = Global::Shared();
    ktest::ValueGuard<BitmapInterruptFunc> tHook(BirchBitmap::xInterruptCall);
    tGlobal->gLoadInterrupt = new LoadInterrupt();
    tGlobal->gLoadInterrupt->Init();
    tGlobal->gLoadInterrupt->SetKeypressFlag(true);
    // The request serves as a probe: it stays set for as long as the post-tick step has not run.
    mEntities->SetClearAtEndOfTick(true);

    Dispatch(Tick());
    EXPECT_FALSE(mPackage.mTickPending);
    EXPECT_TRUE(tGlobal->gLoadInterrupt->IsAwaitingKeypress());
    EXPECT_TRUE(mEntities->IsClearingAtEndOfTick()) << "the post-tick step must not run";

    // Nothing is drawn while it waits, even with a tick pending.
    mPackage.mTickPending = true;
    GameGear::RenderHandler(mPackage);
    // A drawn frame would have used up the pending tick.
    EXPECT_TRUE(mPackage.mTickPending);

    // A press ends the wait on the next tick, and that tick still stops early.
    mPackage.mTickPending = false;
    // The press alone does not end the wait. The first tick after it clears the waiting flag but
    // leaves no frame due, and only the second tick runs the whole step.
    Dispatch(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, false));
    Dispatch(Tick());
    EXPECT_FALSE(tGlobal->gLoadInterrupt->IsAwaitingKeypress());
    EXPECT_FALSE(mPackage.mTickPending);

    Dispatch(Tick());
    EXPECT_TRUE(mPackage.mTickPending);
    EXPECT_FALSE(mEntities->IsClearingAtEndOfTick());
}

TEST_F(GameGearTest, RenderSkipsTheFrameWhileEventsWaitOrNoTickRan)
{
    mPackage.mTickPending = false;
    GameGear::RenderHandler(mPackage);
    EXPECT_EQ(mPackage.mFramesCounted, 0);

    mPackage.mTickPending = true;
    SDL_Event tWaiting = Tick();
    SDL_PushEvent(&tWaiting);
    GameGear::RenderHandler(mPackage);
    // The tick stays pending, so the skipped frame is put off until the queue is empty, not lost.
    EXPECT_TRUE(mPackage.mTickPending);
    EXPECT_EQ(mPackage.mFramesCounted, 0);
}

// A tick whose logic runs a script that calls Game_Quit.
void QuittingLogic(MainPackage&)
{
    gxLogicCalls++;
    // The script runs in the state of the LuaManager that Fetch finds, so the test must have put
    // its own manager into the record and hooked the Game_Quit function into it.
    luaL_dostring(LuaManager::Fetch()->GetLuaState(), "Game_Quit()");
}
int gxRenderCalls = 0;
void CountingRender(MainPackage&)
{
    gxRenderCalls++;
}

TEST_F(GameGearTest, GameQuitFromAScriptEndsTheLoopAfterThatPass)
{
    // The loop leaves its own level open; main closes it.
    ktest::PrintLevelGuard tLevels;
    ktest::ValueGuard<int> tCalls(gxLogicCalls, 0);
    ktest::ValueGuard<int> tRenders(gxRenderCalls, 0);
    Global* tGlobal = Global::Shared();
    LuaManager tLua;
    tGlobal->gLuaManager = &tLua;
    ResetManager::HookToLuaState(tLua.GetLuaState());
    tGlobal->gLogicHandler = QuittingLogic;
    tGlobal->gRenderHandler = CountingRender;
    // The loop runs until this flag is raised, so it has to start out false.
    tGlobal->gQuit = false;

    SDL_Event tKey = Key(SDL_KEYDOWN, SDL_SCANCODE_A, false);
    SDL_Event tTick = Tick();
    SDL_Event tLater = Key(SDL_KEYUP, SDL_SCANCODE_A, false);
    // The order is the point of the test: the key is handled in the first pass, the tick raises
    // gQuit in the second, and the key release behind it must stay in the queue.
    SDL_PushEvent(&tKey);
    SDL_PushEvent(&tTick);
    SDL_PushEvent(&tLater);
    RunMainLoop(mPackage);

    EXPECT_TRUE(tGlobal->gQuit);
    EXPECT_EQ(gxLogicCalls, 1);
    // Two passes: the key, then the tick; the render handler ran in both.
    EXPECT_EQ(gxRenderCalls, 2);
    SDL_Event tLeft;
    EXPECT_EQ(SDL_PeepEvents(&tLeft, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
    EXPECT_EQ(tLeft.type, static_cast<Uint32>(SDL_KEYUP));
    // tLua is destroyed when this body ends, before TearDown runs, so the record must not keep
    // pointing at it.
    tGlobal->gLuaManager = nullptr;
}

int gxPurgedVariables = 0;
// Stands in as the deletion function of the registered entries. It only counts, because the
// pointers lead to local integers that must not be freed.
void CountPurge(void*)
{
    gxPurgedVariables++;
}

// Back to the title, the script variables of the game left behind are dropped
// with the rest of the game; a full reset alone keeps them, and nothing outside
// "Root/Variables/" goes either way.
TEST(PostTickStep, BackToTitlePurgesTheScriptVariablesOnly)
{
    Global* tGlobal = Global::Shared();
    ktest::ValueGuard<Global> tRecord(*tGlobal);
    ktest::ValueGuard<int> tPurged(gxPurgedVariables, 0);
    ktest::DeletionQueueGuard tQueue;
    DataLibrary tLibrary;
    MapManager tMaps;
    // No other manager: only the library and the map manager take part.
    memset(static_cast<void*>(tGlobal), 0, sizeof(Global));
    tGlobal->gDataLibrary = &tLibrary;
    tGlobal->gMapManager = &tMaps;

    // The three integers only supply distinct addresses to register; the test does not look at
    // their values.
    int tValues[3] = {};
    tLibrary.AddPath("Root/Variables/Story/Flags/");
    tLibrary.AddPath("Root/Variables/System/Special/");
    tLibrary.AddPath("Root/Images/System/System/");
    ASSERT_TRUE(tLibrary.RegisterPointer("Root/Variables/Story/Flags/iMet", &tValues[0], CountPurge));
    ASSERT_TRUE(tLibrary.RegisterPointer("Root/Variables/System/Special/sName", &tValues[1], CountPurge));
    // The control entry: it lies outside "Root/Variables/", so it has to outlast both the reset
    // and the return to the title.
    ASSERT_TRUE(tLibrary.RegisterPointer("Root/Images/System/System/Pixel", &tValues[2], CountPurge));
    auto tExists = [&](const char* pPath) {
        // An absent entry is an expected answer here, so the quiet scope covers this one lookup
        // and ends with it.
        DataLibrary::QuietScope tQuiet(&tLibrary);
        return tLibrary.DoesEntryExist(pPath);
    };

    tGlobal->gFullResetRequested = true;
    GameGear::PostLogicHandler();
    // The request is spent by the step that serves it, so the next call does not reset again.
    EXPECT_FALSE(tGlobal->gFullResetRequested);
    EXPECT_TRUE(tExists("Root/Variables/Story/Flags/iMet")) << "a full reset keeps the variables";
    EXPECT_EQ(gxPurgedVariables, 0);

    tMaps.SetBackToTitle(true);
    GameGear::PostLogicHandler();
    EXPECT_FALSE(tMaps.IsBackToTitleRequested());
    EXPECT_TRUE(tMaps.IsOverlayShown()) << "the title fades in";
    EXPECT_EQ(tMaps.GetFadeCounter(), 0);
    EXPECT_FALSE(tExists("Root/Variables/Story/Flags/iMet"));
    EXPECT_FALSE(tExists("Root/Variables/System/Special/sName"));
    // One call for each of the two variables; a third would mean that the image went as well.
    EXPECT_EQ(gxPurgedVariables, 2);
    EXPECT_TRUE(tExists("Root/Images/System/System/Pixel"));

    // Without a request nothing more goes.
    GameGear::PostLogicHandler();
    EXPECT_TRUE(tExists("Root/Images/System/System/Pixel"));
    EXPECT_EQ(gxPurgedVariables, 2);
}

TEST(LogFPS, MeasuresOnceASecondAndPrintsOnlyWhenAsked)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    Global* tGlobal = Global::Shared();
    ktest::ValueGuard<float> tFps(tGlobal->gFramesPerSecond, 0.0f);
    ktest::ValueGuard<bool> tLog(tGlobal->gLogFrameRate, false);

    MainPackage tPackage;
    // With the last measurement set to now, less than a second has passed in the next two calls,
    // so they count frames and leave the rate at 0.
    tPackage.mLastMeasureTime = GetGameTime();
    LogFPS(tPackage);
    LogFPS(tPackage);
    EXPECT_EQ(tPackage.mFramesCounted, 2);
    EXPECT_EQ(tGlobal->gFramesPerSecond, 0.0f);
    EXPECT_GE(tPackage.mLastFrameTime, tPackage.mLastMeasureTime);

    // Pretend the last measurement was two seconds ago.
    tGlobal->gLogFrameRate = true;
    tPackage.mLastMeasureTime = GetGameTime() - 2.0;
    // At least two seconds have passed by the time of the call, so the rate is at most 100 / 2 =
    // 50. Staying above 25 allows for a delay that stretches the span to just under four seconds.
    tPackage.mFramesCounted = 100;
    ktest::StderrCapture tCapture;
    LogFPS(tPackage);
    const std::string tText = tCapture.Stop();
    // 100 frames over two seconds and however long this machine took in between.
    EXPECT_LE(tGlobal->gFramesPerSecond, 50.0f);
    EXPECT_GT(tGlobal->gFramesPerSecond, 25.0f);
    // rfind with position 0 can match only at the very start, so nothing may be printed ahead of
    // the rate.
    EXPECT_EQ(tText.rfind("FPS: ", 0), 0u) << tText;
    // The frame just drawn counts towards the next second.
    EXPECT_EQ(tPackage.mFramesCounted, 1);

    tGlobal->gLogFrameRate = false;
    // At 1.5 seconds a measurement is due, so the silence comes from the cleared flag and not from
    // too short an interval.
    tPackage.mLastMeasureTime = GetGameTime() - 1.5;
    ktest::StderrCapture tQuiet;
    LogFPS(tPackage);
    EXPECT_EQ(tQuiet.Stop(), "");
}

} // namespace
