// The navigation pad driven through SDL's queue and the main loop's handlers: mouse
// motion and button events reach the control manager, the player controller hands
// the press and release points to the level, and the player's move is carried out
// on the same tick.
#include "boot/GameGear.h"
#include "present/display/DisplayManager.h"
#include "present/input/ControlManager.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/actors/ActorFixture.h"
#include "support/DeletionQueueGuard.h"
#include "support/DisplayStaticsGuard.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using ktest::ValueGuard;

class PadEventTest : public ktest::ActorTest
{
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mControls = new ControlManager();
        mControls->SetupControls();
        Global::Shared()->gControlManager = mControls;
        GameGear::ShiftTo();
        DisplayManager::xHorizontalOffset = 0;
        DisplayManager::xVerticalOffset = 0;
        DisplayManager::xViewportW = 1366;
        DisplayManager::xViewportH = 768;
        mLevel = Build("Hall:N=North Room,E=East Room;North Room:S=Hall;East Room:W=Hall");
        ASSERT_NE(mLevel, nullptr);
        mPlayer = NewActor("Hero", "Hall", 1, true);
        mEntities->SetTurnControlScript(Script("Turn.lua", "").c_str());
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Global::Shared()->gControlManager = nullptr;
        delete mControls;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        ActorTest::TearDown();
    }
    void Dispatch(const SDL_Event& pEvent)
    {
        SDL_Event tCopy = pEvent;
        ASSERT_EQ(SDL_PushEvent(&tCopy), 1) << SDL_GetError();
        ASSERT_EQ(SDL_PeepEvents(&Global::Shared()->gCurrentEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
        Global::Shared()->gEventHandler(mPackage);
    }
    void Tick()
    {
        SDL_Event tTick{};
        tTick.type = SDL_USEREVENT;
        tTick.user.code = 0;
        Dispatch(tTick);
    }
    void MoveMouse(int pX, int pY)
    {
        SDL_Event tEvent{};
        tEvent.type = SDL_MOUSEMOTION;
        tEvent.motion.x = pX;
        tEvent.motion.y = pY;
        Dispatch(tEvent);
    }
    void Button(bool pDown)
    {
        SDL_Event tEvent{};
        tEvent.type = pDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        tEvent.button.button = SDL_BUTTON_LEFT;
        Dispatch(tEvent);
    }
    // Press at one point, release at another, a tick after each.
    void Click(int pX0, int pY0, int pX1, int pY1)
    {
        for (int i = 0; i < 20 && !Actor::xAreControlsEnabled; i++) Tick();
        ASSERT_TRUE(Actor::xAreControlsEnabled);
        MoveMouse(pX0, pY0);
        Button(true);
        Tick();
        MoveMouse(pX1, pY1);
        Button(false);
        Tick();
    }

    ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ValueGuard<FrameHandler> mEventGuard{Global::Shared()->gEventHandler};
    ValueGuard<FrameHandler> mLogicGuard{Global::Shared()->gLogicHandler};
    ValueGuard<FrameHandler> mRenderGuard{Global::Shared()->gRenderHandler};
    ValueGuard<uint32_t> mTicksGuard{Global::Shared()->gLogicTicks};
    ValueGuard<SDL_Event> mEventRecordGuard{Global::Shared()->gCurrentEvent};
    ktest::DisplayStaticsGuard mDisplay;
    MainPackage mPackage{};
    ControlManager* mControls = nullptr;
    MirefellLevel* mLevel = nullptr;
    Actor* mPlayer = nullptr;
};

TEST_F(PadEventTest, PressAndReleaseOnOneButtonMovesThePlayer)
{
    // North: press and release inside the north button.
    Click(100, 232, 120, 250);
    EXPECT_EQ(mPlayer->GetCurrentRoom(), Room("North Room"));

    // Pressed on south, released on skip: nothing is emulated, the player stays.
    Click(100, 312, 100, 272);
    EXPECT_EQ(mPlayer->GetCurrentRoom(), Room("North Room"));
    EXPECT_TRUE(Actor::xAreControlsEnabled) << "still the player's turn";

    // With the corrupter menu open the pad does nothing.
    mLevel->GetCorrupterMenu()->SetVisibility(true);
    Click(100, 312, 100, 312);
    EXPECT_EQ(mPlayer->GetCurrentRoom(), Room("North Room"));
    mLevel->GetCorrupterMenu()->SetVisibility(false);

    // South, back to the hall.
    Click(100, 312, 100, 312);
    EXPECT_EQ(mPlayer->GetCurrentRoom(), Room("Hall"));
}

} // namespace
