// Hastening by a held key of any kind: the keyboard state comes from SDL, which
// only a real key on a real window changes, so a key is held down on the X server.
#include "menus/dialogue/WorldDialogue.h"
#include "support/RealWindowFixture.h"

#include <SDL_syswm.h>
#include <cstdlib>
#include <string>

namespace {

class DialogueWindowTest : public ktest::RealWindowTest
{
protected:
    void TearDown() override
    {
        ReleaseQ();
        RealWindowTest::TearDown();
    }

    void ReleaseQ()
    {
        if (mHolding && system("xdotool keyup q") == 0) mHolding = false;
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

    // One tick as the logic tick runs it, the keyboard read from SDL. Counts the
    // ticks until the text has appeared; rHeld tells whether the key stayed down.
    int TicksToComplete(WorldDialogue& pBox, bool& rHeld)
    {
        rHeld = true;
        for (int i = 1; i <= 100; i++) {
            SDL_PumpEvents();
            mControls->Update(true, false);
            rHeld = rHeld && mControls->IsAnyKeyDown();
            pBox.Update();
            mControls->PostUpdate();
            if (!pBox.HasTextFlowing()) return i;
        }
        return -1;
    }

    // Whether Q is held as the keyboard state reads now.
    bool IsQHeld()
    {
        SDL_PumpEvents();
        mControls->Update(true, false);
        mControls->PostUpdate();
        return mControls->IsAnyKeyDown();
    }

    bool mHolding = false;
};

TEST_F(DialogueWindowTest, AnyHeldKeyHastensInAnyKeyModeAndWithAllKeysHasten)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    ASSERT_EQ(system("command -v xdotool >/dev/null 2>&1"), 0) << "xdotool is installed by scripts/install-deps";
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
    // Other tests share the X server and may take the focus, which lets the key go:
    // a run counts only when the key stayed down throughout.
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        int tTicks = -1;
        bool tHeld = false;
        for (int tAttempt = 0; tAttempt < 5 && !tHeld; tAttempt++) {
            if (!IsQHeld()) {
                ReleaseQ();
                ASSERT_TRUE(HoldQ()) << "no key press arrived";
                if (!IsQHeld()) continue;
            }
            WorldDialogue tBox;
            tBox.Show();
            tBox.SetAnyKeyMode(rCase.mAnyKey);
            tBox.SetAllKeysHasten(rCase.mAllKeys);
            tBox.AppendString("abcde");
            tTicks = TicksToComplete(tBox, tHeld);
        }
        ASSERT_TRUE(tHeld) << "the key was let go by the X server";
        EXPECT_EQ(tTicks, rCase.mTicks);
    }
}

} // namespace
