// Key names, binding texts of every form, CM_Rebind and CM_Overbind from scripts,
// and recorded profiles.
#include "present/input/ControlFixture.h"

#include "core/base/BirchLinkedList.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"

#include <string>

namespace {

class ControlBindingTest : public ktest::LuaTest
{
protected:
    // The base SetUp comes first because it provides the Lua state that the hook needs. The
    // controls have to be in place, and the manager installed globally, before a script or
    // KeyLabel looks for them.
    void SetUp() override
    {
        LuaTest::SetUp();
        mControls.SetupControls();
        Global::Shared()->gControlManager = &mControls;
        ControlManager::HookToLuaState(L());
    }

    // Initialised before SetUp runs, so it saves the global pointer as it was before this
    // fixture's manager replaced it.
    ktest::ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ControlManager mControls;
};

TEST_F(ControlBindingTest, BindingTextsOfEveryForm)
{
    struct Case
    {
        const char* mText;
        int mKeyboard;
        int mJoystick;
        const char* mMessage; // a fragment of what is printed, or "" for silence
    };
    // The first number is the keyboard scancode, the second the joystick code. JOYBTN takes at
    // most two digits, so JOYBTN123 gives 12. The JOYSTK rows fit 100 + 10 * first digit + 2 *
    // second digit, plus 1 for P: 0_1_P gives 100 + 0 + 2 + 1 = 103, and 1_0_N gives 110. An
    // unknown last letter counts as N, hence 102 with a warning. Text that cannot be resolved
    // gives -1 everywhere.
    const Case cxCases[] = {
        { "KEY_Left_ARROW", 80, -1, "" },
        { "KEY_LEFT_ARROW", -1, -1, "" },  // names compare with case
        { "KEY_Tilde", 53, -1, "" },
        { "KEY_`", -1, -1, "" },           // SDL's own name of that key is replaced
        { "KEY_Return", 40, -1, "" },
        { "KEY_A", 4, -1, "" },
        { "KEY_LShift", 225, -1, "" },
        { "KEY_Up_ARROW", 82, -1, "" },
        { "KEY_", 0, -1, "" },             // the first scancode SDL leaves nameless
        { "NULL", -1, -1, "" },
        { "MOS1", -1, -1, "" },
        { "JOYBTN12", -1, 12, "" },
        { "JOYBTN3", -1, 3, "" },
        { "JOYBTN123", -1, 12, "" },
        { "JOYBTN", -1, -1, "Warning, type JOYBTN is not a valid Joystick type.\n" },
        { "JOYSTK_0_1_P", -1, 103, "Successfully bound JOYSTK_0_1_P to 103\n" },
        { "JOYSTK_1_0_N", -1, 110, "Successfully bound JOYSTK_1_0_N to 110\n" },
        { "JOYSTK_0_1_Q", -1, 102, "Warning, type JOYSTK_0_1_Q should be P or N, assuming N for now.\n" },
        { "JOYSTK_0_1", -1, -1, "Warning, type JOYSTK_0_1 is not a valid Joystick type.\n" },
        { "JOYPAD", -1, -1, "Warning, type JOYPAD is not a valid Joystick type.\n" },
        { "Space", -1, -1, "Warning, could not resolve control type Space\n" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mText);
        // 7 is a value no row expects, so an output that ResolveCode leaves unwritten makes the
        // row fail.
        int tKeyboard = 7, tMouse = 7, tJoystick = 7;
        ktest::StderrCapture tErrors;
        mControls.ResolveCode(rCase.mText, tKeyboard, tMouse, tJoystick);
        // Stop returns all that was captured and the comparison is exact, so a row with "" demands
        // silence.
        EXPECT_EQ(tErrors.Stop(), rCase.mMessage);
        EXPECT_EQ(tKeyboard, rCase.mKeyboard);
        EXPECT_EQ(tMouse, -1);
        EXPECT_EQ(tJoystick, rCase.mJoystick);
    }
    int tKeyboard = 7, tMouse = 7, tJoystick = 7;
    // Null text is accepted and clears the outputs just as "NULL" does.
    mControls.ResolveCode(nullptr, tKeyboard, tMouse, tJoystick);
    EXPECT_EQ(tKeyboard, -1);
    EXPECT_EQ(tJoystick, -1);
}

TEST_F(ControlBindingTest, KeyNamesAndTheNamesOfBindings)
{
    // 512 is SDL's scancode count, so it lies one past the last valid index.
    EXPECT_EQ(mControls.GetNameOfKeyIndex(512), nullptr);
    EXPECT_EQ(mControls.GetNameOfKeyIndex(-1), nullptr);
    EXPECT_STREQ(mControls.GetNameOfKeyIndex(53), "Tilde");
    EXPECT_STREQ(mControls.GetNameOfKeyIndex(228), "RCtrl");
    EXPECT_STREQ(mControls.GetNameOfKeyIndex(4), "A");
    // A scancode within range but without a name gives an empty string; null is kept for indexes
    // out of range.
    EXPECT_STREQ(mControls.GetNameOfKeyIndex(0), "");

    EXPECT_STREQ(mControls.GetNameOfKeyPrimary("Up"), "Up");
    EXPECT_STREQ(mControls.GetNameOfKeySecondary("Up"), "W");
    EXPECT_STREQ(mControls.GetNameOfKeyPrimary("MouseRgt"), "Mouse 3");
    EXPECT_EQ(mControls.GetNameOfKeySecondary("MouseRgt"), nullptr);
    EXPECT_EQ(mControls.GetNameOfKeyPrimary("NoSuchControl"), nullptr);
    // Replaces the primary binding with joystick button 4 alone. Key and mouse are both -1, which
    // leaves nothing to name.
    mControls.OverbindControl("Jump", false, -1, -1, 4);
    EXPECT_EQ(mControls.GetNameOfKeyPrimary("Jump"), nullptr) << "joystick bindings have no names";
}

// A hint names the key bound now; with none bound, the control itself.
TEST_F(ControlBindingTest, KeyLabelsNameTheBoundKeyOrTheControl)
{
    struct Case
    {
        const char* mControl;
        int mKeyboard;
        int mMouse;
        const char* mLabel;
    };
    // The rows run in order on one manager. Each pass writes both slots of the control, so no row
    // depends on the one before.
    const Case cxCases[] = {
        { "Activate", SDL_SCANCODE_RETURN, -1, "Return" },
        { "Activate", -1, 2, "Mouse 2" },
        { "Activate", -1, -1, "Activate" },  // the secondary binding is not named
        { "NoSuchControl", -1, -1, "NoSuchControl" },
    };
    for (const Case& rCase : cxCases) {
        mControls.OverbindControl(rCase.mControl, false, rCase.mKeyboard, rCase.mMouse, -1);
        // The secondary slot holds Z in every row for a known control, yet no label expects "Z".
        mControls.OverbindControl(rCase.mControl, true, SDL_SCANCODE_Z, -1, -1);
        EXPECT_STREQ(ControlManager::KeyLabel(rCase.mControl), rCase.mLabel) << rCase.mKeyboard << " " << rCase.mMouse;
    }
    EXPECT_STREQ(ControlManager::KeyLabel(nullptr), "");
    // KeyLabel also has to work without a manager, and then returns the control's own name. The
    // fixture's guard puts the global back.
    Global::Shared()->gControlManager = nullptr;
    EXPECT_STREQ(ControlManager::KeyLabel("Activate"), "Activate");
}

TEST_F(ControlBindingTest, RebindFromScriptsResetsTheControl)
{
    // Scancode 29 is Z, the primary key of "Activate". The -2 for mouse and joystick differs from
    // -1, the value of an empty slot, so it cannot match an unbound one.
    mControls.InformOfPress(29, -2, -2);
    mControls.Update(false, false);
    ASSERT_TRUE(mControls.IsDown("Activate"));

    // The first text goes to the primary slot and the second to the secondary: Space is 44, and
    // JOYBTN7 sets the joystick code to 7.
    ASSERT_TRUE(Run("CM_Rebind('Activate', 'KEY_Space', 'JOYBTN7')"));
    const ControlState* rState = mControls.GetControlState("Activate");
    EXPECT_EQ(rState->mWatchKeyPri, 44);
    EXPECT_EQ(rState->mWatchJoySec, 7);
    EXPECT_FALSE(rState->mIsDown) << "a rebound control is not held";
    EXPECT_EQ(rState->mTicksSincePress, -1);

    // 'NULL' empties the key, mouse and joystick codes of the secondary slot, so W (26) no longer
    // works "Up".
    ASSERT_TRUE(Run("CM_Rebind('Up', 'KEY_Down_ARROW', 'NULL')"));
    rState = mControls.GetControlState("Up");
    EXPECT_EQ(rState->mWatchKeyPri, 81);
    EXPECT_EQ(rState->mWatchKeySec, -1);
    EXPECT_EQ(rState->mWatchMouseBtnSec, -1);
    EXPECT_EQ(rState->mWatchJoySec, -1);

    // Unknown controls and wrong counts change nothing.
    ktest::StderrCapture tErrors;
    // The first call names an unknown control and the second lacks its third argument. The error
    // printed is for the count, and "Up" must keep 81 from the rebind above.
    ASSERT_TRUE(Run("CM_Rebind('Nowhere', 'KEY_A', 'NULL') CM_Rebind('Up', 'KEY_A')"));
    EXPECT_NE(tErrors.Stop().find("CM_Rebind: Failed, invalid argument list"), std::string::npos);
    EXPECT_EQ(mControls.GetControlState("Up")->mWatchKeyPri, 81);
}

TEST_F(ControlBindingTest, TheSavedControlsScriptBindsPrimaryAndSecondarySlots)
{
    // The arguments are name, secondary flag, key, mouse button, joystick code. Each call rewrites
    // the three codes of one slot and leaves the other alone: key 12 stays primary while the
    // secondary becomes mouse 3 and joystick 102.
    ASSERT_TRUE(Run("CM_Overbind(\"Up\", false, 12, -1, -1)\n"
                    "CM_Overbind(\"Up\", true, -1, 3, 102)\n"
                    "CM_Overbind(\"Nowhere\", true, 1, 1, 1)\n"));
    const ControlState* rState = mControls.GetControlState("Up");
    EXPECT_EQ(rState->mWatchKeyPri, 12);
    EXPECT_EQ(rState->mWatchMouseBtnPri, -1);
    EXPECT_EQ(rState->mWatchKeySec, -1);
    EXPECT_EQ(rState->mWatchMouseBtnSec, 3);
    EXPECT_EQ(rState->mWatchJoySec, 102);

    ktest::StderrCapture tErrors;
    // Four arguments instead of five: the call is refused as a whole, so key 12 is not replaced by
    // 1.
    ASSERT_TRUE(Run("CM_Overbind(\"Up\", false, 1, 1)"));
    EXPECT_NE(tErrors.Stop().find("CM_Overbind: Failed, invalid argument list"), std::string::npos);
    EXPECT_EQ(mControls.GetControlState("Up")->mWatchKeyPri, 12);

    // A control bound through the numeric form receives axis events.
    mControls.InformOfJoyAxis(1, 20000);
    // Axis 1 pushed to 20000 arrives as code 102, which the secondary slot now watches. Update
    // turns it into a first press.
    mControls.Update(false, false);
    EXPECT_TRUE(mControls.IsFirstPress("Up"));
}

TEST_F(ControlBindingTest, ProfilesRecordRebindsAndReplayThemInOrder)
{
    // Between Begin and End a rebind is stored as a triple of control, primary and secondary text
    // instead of being applied. Profile_End takes effect despite its two extra arguments.
    ASSERT_TRUE(Run("Profile_Begin('Left Handed')\n"
                    "CM_Rebind('Activate', 'KEY_Q', 'NULL')\n"
                    "CM_Rebind('Activate', 'KEY_E', 'KEY_R')\n"
                    "CM_Rebind('Cancel', 'KEY_F', 'NULL')\n"
                    "Profile_End(1, 2)"));
    EXPECT_FALSE(mControls.IsRecordingProfile());
    EXPECT_EQ(mControls.GetControlState("Activate")->mWatchKeyPri, 29) << "recording binds nothing";

    ASSERT_TRUE(Run("Profile_SetActive('Left Handed')"));
    // Replay goes through the triples in order, so Q is bound first and then replaced by E (8)
    // with R (21) as secondary.
    EXPECT_EQ(mControls.GetControlState("Activate")->mWatchKeyPri, 8) << "the later triple wins";
    EXPECT_EQ(mControls.GetControlState("Activate")->mWatchKeySec, 21);
    EXPECT_EQ(mControls.GetControlState("Cancel")->mWatchKeyPri, 9);

    // Unknown profiles and a second recording of the same name: the first one is found.
    ASSERT_TRUE(Run("Profile_SetActive('Nobody')"));
    // Records a second profile under a taken name, then begins another without ending it.
    // Activating the name replays the first recording, so "Cancel" is bound to F (9) and not to Z.
    ASSERT_TRUE(Run("Profile_Begin('Left Handed') CM_Rebind('Cancel', 'KEY_Z', 'NULL') Profile_Begin('Other') Profile_End()"));
    ASSERT_TRUE(Run("Profile_SetActive('Left Handed')"));
    EXPECT_EQ(mControls.GetControlState("Cancel")->mWatchKeyPri, 9);
}

TEST_F(ControlBindingTest, ActivatingTheProfileBeingRecordedEnds)
{
    // Recording is still on during the replay, so the replayed rebind is appended to the very list
    // being read. Without a bound fixed at the start, the replay would chase its own additions for
    // ever.
    ASSERT_TRUE(Run("Profile_Begin('Loop') CM_Rebind('Jump', 'KEY_J', 'NULL') Profile_SetActive('Loop')"));
    ASSERT_TRUE(mControls.IsRecordingProfile());
    const BirchLinkedList* rProfile = static_cast<BirchLinkedList*>(mControls.GetProfileList()->GetElementByName("Loop"));
    ASSERT_NE(rProfile, nullptr);
    // Each triple takes three list elements, so one recorded rebind is 3 and its copy makes 6.
    EXPECT_EQ(rProfile->GetListSize(), 6) << "the one triple is recorded once more, then the replay stops";
    // "Jump" still has Space (44), as neither the rebind nor its replay binds while recording.
    EXPECT_EQ(mControls.GetControlState("Jump")->mWatchKeyPri, 44);
    // Once recording has ended the replay binds J (13). The doubled triple does no harm because
    // both copies say the same.
    ASSERT_TRUE(Run("Profile_End() Profile_SetActive('Loop')"));
    EXPECT_EQ(mControls.GetControlState("Jump")->mWatchKeyPri, 13);
}

} // namespace
