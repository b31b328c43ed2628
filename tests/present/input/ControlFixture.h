// A control manager with the built-in controls installed in the global record,
// fed through SDL's event queue and the engine's own event and logic handlers,
// one tick at a time.
#pragma once
#include "boot/GameGear.h"
#include "core/base/Global.h"
#include "present/input/ControlManager.h"
#include "support/DeletionQueueGuard.h"
#include "support/ValueGuard.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace ktest {

class ControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mControls = new ControlManager();
        mControls->SetupControls();
        Global::Shared()->gControlManager = mControls;
        GameGear::ShiftTo();
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Global::Shared()->gControlManager = nullptr;
        delete mControls;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Through SDL's queue and the main loop's event handler.
    void Dispatch(const SDL_Event& pEvent)
    {
        SDL_Event tCopy = pEvent;
        ASSERT_EQ(SDL_PushEvent(&tCopy), 1) << SDL_GetError();
        ASSERT_EQ(SDL_PeepEvents(&Global::Shared()->gCurrentEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
        Global::Shared()->gEventHandler(mPackage);
    }

    static SDL_Event KeyEvent(bool pDown, int pScancode)
    {
        SDL_Event tEvent{};
        tEvent.type = pDown ? SDL_KEYDOWN : SDL_KEYUP;
        tEvent.key.keysym.scancode = static_cast<SDL_Scancode>(pScancode);
        return tEvent;
    }
    static SDL_Event MouseEvent(bool pDown, int pButton)
    {
        SDL_Event tEvent{};
        tEvent.type = pDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        tEvent.button.button = static_cast<Uint8>(pButton);
        return tEvent;
    }
    static SDL_Event JoyButtonEvent(bool pDown, int pButton)
    {
        SDL_Event tEvent{};
        tEvent.type = pDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        tEvent.jbutton.button = static_cast<Uint8>(pButton);
        return tEvent;
    }
    static SDL_Event AxisEvent(int pAxis, int pValue)
    {
        SDL_Event tEvent{};
        tEvent.type = SDL_JOYAXISMOTION;
        tEvent.jaxis.axis = static_cast<Uint8>(pAxis);
        tEvent.jaxis.value = static_cast<Sint16>(pValue);
        return tEvent;
    }

    // One logic tick as the timer drives it: update, hotkeys, the tick's work, post-update.
    void Tick()
    {
        SDL_Event tTick{};
        tTick.type = SDL_USEREVENT;
        tTick.user.code = 0;
        Dispatch(tTick);
    }

    ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ValueGuard<FrameHandler> mEventGuard{Global::Shared()->gEventHandler};
    ValueGuard<FrameHandler> mLogicGuard{Global::Shared()->gLogicHandler};
    ValueGuard<FrameHandler> mRenderGuard{Global::Shared()->gRenderHandler};
    ValueGuard<uint32_t> mTicksGuard{Global::Shared()->gLogicTicks};
    ValueGuard<SDL_Event> mEventRecordGuard{Global::Shared()->gCurrentEvent};
    // Every tick's post-tick step ticks the deletion queue.
    DeletionQueueGuard mQueue;
    MainPackage mPackage{};
    ControlManager* mControls = nullptr;
};

} // namespace ktest
