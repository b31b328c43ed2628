// Hastening by a held key of any kind: the keyboard state comes from SDL, which
// only a real key on a real window changes, so a key is held down on the X server.
#include "menus/dialogue/WorldDialogue.h"
#include "present/input/ControlFixture.h"

#include <SDL_syswm.h>
#include <cstdlib>
#include <string>

namespace {

class DialogueWindowTest : public ktest::ControlTest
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
        if (mHolding) system("xdotool keyup q");
        if (mWindow) SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ControlTest::TearDown();
    }

    // Hands queued events to the event handler until one of the type arrives or time runs out.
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

    // Holds Q down on the window; false when no press arrived.
    bool HoldQ()
    {
        SDL_SysWMinfo tInfo;
        SDL_VERSION(&tInfo.version);
        if (!SDL_GetWindowWMInfo(mWindow, &tInfo) || tInfo.subsystem != SDL_SYSWM_X11) return false;
        const std::string tCommand = "xdotool windowfocus --sync " +
                                     std::to_string(static_cast<unsigned long>(tInfo.info.x11.window)) + " keydown q";
        PumpUntil(SDL_LASTEVENT, 300);
        for (int tAttempt = 0; tAttempt < 3; tAttempt++) {
            if (system(tCommand.c_str()) != 0) return false;
            mHolding = true;
            if (PumpUntil(SDL_KEYDOWN, 3000)) return true;
        }
        return false;
    }

    // One tick as the logic tick runs it, the keyboard read from SDL.
    int TicksToComplete(WorldDialogue& pBox)
    {
        for (int i = 1; i <= 100; i++) {
            SDL_PumpEvents();
            mControls->Update(true, false);
            pBox.Update();
            mControls->PostUpdate();
            if (!pBox.HasTextFlowing()) return i;
        }
        return -1;
    }

    SDL_Window* mWindow = nullptr;
    bool mHolding = false;
};

TEST_F(DialogueWindowTest, AnyHeldKeyHastensInAnyKeyModeAndWithAllKeysHasten)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    ASSERT_EQ(system("command -v xdotool >/dev/null 2>&1"), 0) << "xdotool is installed by scripts/install-deps";
    ASSERT_TRUE(HoldQ()) << "no key press arrived";
    mControls->Update(true, false);
    mControls->PostUpdate();
    ASSERT_TRUE(mControls->IsAnyKeyDown());

    struct Case
    {
        const char* mName;
        bool mAnyKey;
        bool mAllKeys;
        int mTicks;
    };
    // Five letters: 12 ticks at the plain speed, 4 hastened.
    const Case cxCases[] = {
        {"neither", false, false, 12},
        {"any-key mode", true, false, 4},
        {"all keys hasten", false, true, 4},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        WorldDialogue tBox;
        tBox.Show();
        tBox.SetAnyKeyMode(rCase.mAnyKey);
        tBox.SetAllKeysHasten(rCase.mAllKeys);
        tBox.AppendString("abcde");
        EXPECT_EQ(TicksToComplete(tBox), rCase.mTicks);
    }
}

} // namespace
