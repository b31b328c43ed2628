// A shown window on the X server for tests that need real input: key presses sent
// by xdotool travel through SDL's queue into the main loop's event handler.
#pragma once
#include "core/base/Global.h"
#include "present/input/ControlFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace ktest {

class RealWindowTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        mWindow = SDL_CreateWindow("Kestrel Engine", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        if (mWindow) SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ControlTest::TearDown();
    }

    // Hands every queued event to the event handler until one of the given type
    // arrives or the time runs out.
    bool PumpUntil(Uint32 pType, Uint32 pTimeoutMs)
    {
        const Uint32 tEnd = SDL_GetTicks() + pTimeoutMs;
        while (!SDL_TICKS_PASSED(SDL_GetTicks(), tEnd)) {
            SDL_Event tEvent{};
            if (!SDL_WaitEventTimeout(&tEvent, 50)) continue;
            Global::Shared()->gCurrentEvent = tEvent;
            Global::Shared()->gEventHandler(mPackage);
            if (tEvent.type == pType) return true;
        }
        return false;
    }

    SDL_Window* mWindow = nullptr;
};

} // namespace ktest
