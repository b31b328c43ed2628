// The controls script the save manager writes, read back through CM_Overbind:
// every saved control gets both of its slots again.
#include "core/saves/SaveManagerFixture.h"

namespace {

// Takes control bindings on a round trip: they are set, saved as a Lua script, overwritten in
// memory, then restored by running that script. The functions the script calls must be hooked into
// the Lua state before it runs.
class ControlSavedScriptTest : public ktest::SaveFixture
{
};

TEST_F(ControlSavedScriptTest, SavedRebindsComeBackWhenTheScriptRuns)
{
    mControls.SetupControls();
    ControlManager::HookToLuaState(L());
    // The flag picks the slot, false for primary and true for secondary; key, mouse button and
    // joystick codes follow, with -1 for none.
    mControls.OverbindControl("Activate", false, 44, -1, -1);
    mControls.OverbindControl("Activate", true, -1, -1, 102);
    mControls.OverbindControl("Run", false, -1, 3, -1);
    ASSERT_TRUE(mSaves.SaveControlsFile());

    mControls.RebindControl("Activate", "KEY_Z", "NULL");
    mControls.RebindControl("Run", "KEY_LShift", "NULL");
    mControls.RebindControl("Up", "NULL", "NULL");
    mLua->ExecuteLuaFile(mDir.File("Saves/AdventureControlsSDL.lua").c_str());

    const ControlState* rActivate = mControls.GetControlState("Activate");
    EXPECT_EQ(rActivate->mWatchKeyPri, 44);
    EXPECT_EQ(rActivate->mWatchJoySec, 102);
    EXPECT_EQ(rActivate->mWatchKeySec, -1);
    EXPECT_EQ(mControls.GetControlState("Run")->mWatchMouseBtnPri, 3);
    EXPECT_EQ(mControls.GetControlState("Run")->mWatchKeyPri, -1);
    // Up was not overbound, so these are the keys SetupControls gave it.
    EXPECT_EQ(mControls.GetControlState("Up")->mWatchKeyPri, 82);
    EXPECT_EQ(mControls.GetControlState("Up")->mWatchKeySec, 26);
    EXPECT_EQ(mControls.GetControlState("Cancel")->mWatchKeyPri, 27) << "unsaved controls keep their keys";
}

} // namespace
