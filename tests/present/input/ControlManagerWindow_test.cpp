// A real key press sent to a real window on the X server: it travels through
// SDL's queue and the main loop's handlers into the "Activate" control.
#include "support/RealWindowFixture.h"

#include <SDL_syswm.h>
#include <cstdlib>
#include <string>

namespace {

class ControlWindowTest : public ktest::RealWindowTest
{
protected:
    // The logic tick as the tick event runs it; the window's own events may still wait in the queue.
    void RunLogicTick() { Global::Shared()->gLogicHandler(mPackage); }
};

TEST_F(ControlWindowTest, RealKeyPressReachesActivate)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    ASSERT_EQ(system("command -v xdotool >/dev/null 2>&1"), 0) << "xdotool is installed by scripts/install-deps";

    SDL_SysWMinfo tInfo;
    SDL_VERSION(&tInfo.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(mWindow, &tInfo)) << SDL_GetError();
    ASSERT_EQ(tInfo.subsystem, SDL_SYSWM_X11);
    const unsigned long tWindowId = static_cast<unsigned long>(tInfo.info.x11.window);

    // Let the window map, then give it the keyboard and press Z (the "Activate" key).
    PumpUntil(SDL_LASTEVENT, 300);
    // Other tests share the X server, so a press that went astray is sent again.
    const std::string tCommand = "xdotool windowfocus --sync " + std::to_string(tWindowId) + " key --delay 50 z";
    bool tArrived = false;
    for (int tAttempt = 0; tAttempt < 3 && !tArrived; tAttempt++) {
        ASSERT_EQ(system(tCommand.c_str()), 0);
        tArrived = PumpUntil(SDL_KEYDOWN, 3000);
    }
    ASSERT_TRUE(tArrived) << "no key press arrived";
    RunLogicTick();
    EXPECT_TRUE(mControls->IsFirstPress("Activate"));
    EXPECT_TRUE(mControls->IsDown("Activate"));

    // The release follows on its own and releases the control on the next tick.
    ASSERT_TRUE(PumpUntil(SDL_KEYUP, 5000)) << "no key release arrived";
    RunLogicTick();
    EXPECT_TRUE(mControls->IsFirstRelease("Activate"));
    EXPECT_FALSE(mControls->IsDown("Activate"));
}

} // namespace
