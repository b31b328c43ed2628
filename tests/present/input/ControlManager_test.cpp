// Named controls driven by SDL events across logic ticks: holds, first press and
// release, several inputs on one control, joystick buttons and axes with the dead
// zone, the full-screen hotkey and the built-in control table.
#include "present/input/ControlFixture.h"

#include "core/base/BirchLinkedList.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using ktest::ControlTest;

// What one control reads after a tick.
struct Reading
{
    bool mDown;
    bool mFirstPress;
    bool mFirstRelease;
    // Compared with mTicksSincePress. It is -1 while the control is up and 0 after a press; in
    // these tables further presses raise it, while ticks without events do not.
    int mHoldCount;
};

struct TickCase
{
    // Shown by SCOPED_TRACE, so a failure names its case.
    const char* mName;
    const char* mControl;
    // Events of each tick, then the control after that tick.
    std::vector<std::vector<SDL_Event>> mTicks;
    // One reading for each entry of mTicks, in the same order; the test checks that the sizes
    // agree.
    std::vector<Reading> mReadings;
};

// The empty braces zero every field not set here. The scancode is filled in, not the keycode,
// since bindings are stored as scancodes.
SDL_Event Key(bool pDown, int pScancode)
{
    SDL_Event tEvent{};
    tEvent.type = pDown ? SDL_KEYDOWN : SDL_KEYUP;
    tEvent.key.keysym.scancode = static_cast<SDL_Scancode>(pScancode);
    return tEvent;
}

SDL_Event Mouse(bool pDown, int pButton)
{
    SDL_Event tEvent{};
    tEvent.type = pDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    tEvent.button.button = static_cast<Uint8>(pButton);
    return tEvent;
}

SDL_Event JoyButton(bool pDown, int pButton)
{
    SDL_Event tEvent{};
    tEvent.type = pDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    tEvent.jbutton.button = static_cast<Uint8>(pButton);
    return tEvent;
}

// The events repeated a number of times, then the closing ones.
std::vector<SDL_Event> Repeated(const std::vector<SDL_Event>& pEvents, int pTimes, const std::vector<SDL_Event>& pClosing = {})
{
    // Example: two axis events repeated 5 times with one closing event give 11 events, all meant
    // for a single tick.
    std::vector<SDL_Event> tEvents;
    for (int i = 0; i < pTimes; i++) tEvents.insert(tEvents.end(), pEvents.begin(), pEvents.end());
    tEvents.insert(tEvents.end(), pClosing.begin(), pClosing.end());
    return tEvents;
}

// SDL scancodes, as they appear in the built-in bindings: Z for "Activate", W and the up arrow for
// "Up", F11 for "ToggleFullscreen". The pad button is bound by the test itself.
constexpr int cxZ = 29;
constexpr int cxF11 = 68;
constexpr int cxPadButton = 3;
constexpr int cxW = 26;
constexpr int cxUpArrow = 82;

// Events are gathered between ticks, and a control goes down or up at most once per tick. A change
// that does not fit waits for a later tick, so a tap shorter than one tick is still seen as a
// press and then a release.
TEST_F(ControlTest, TicksTurnEventsIntoHoldsFirstPressesAndReleases)
{
    // Two clicks on ticks 0 and 1 read as down, up, down, up over ticks 0 to 3, because the second
    // press waits behind the first release. The backlog is bounded: ten clicks in one tick still
    // give two presses, and a final press that is held leaves the control down. A stick crossing
    // its dead zone repeatedly gives one press, not two. With two keys on one control, letting go
    // of either releases it. The full-screen hotkey clears the flags and drops waiting presses, so
    // the tick after it stays up as well.
    const TickCase cxCases[] = {
        { "held over several ticks", "Activate",
          { { Key(true, cxZ) }, {}, {}, { Key(false, cxZ) }, {} },
          { { true, true, false, 0 }, { true, false, false, 0 }, { true, false, false, 0 }, { false, false, true, -1 },
            { false, false, false, -1 } } },
        { "two keys of one control: the release of either releases it", "Up",
          { { Key(true, cxUpArrow), Key(true, cxW) }, {}, { Key(false, cxW) } },
          { { true, true, false, 0 }, { true, false, false, 0 }, { false, false, true, -1 } } },
        { "a key pressed and released within one tick: the release follows on the next tick", "Activate",
          { { Key(true, cxZ), Key(false, cxZ) }, {}, {} },
          { { true, true, false, 0 }, { false, false, true, -1 }, { false, false, false, -1 } } },
        { "a click within one tick", "MouseLft",
          { { Mouse(true, SDL_BUTTON_LEFT), Mouse(false, SDL_BUTTON_LEFT) }, {} },
          { { true, true, false, 0 }, { false, false, true, -1 } } },
        { "a joystick button tapped within one tick", "Activate",
          { { JoyButton(true, cxPadButton), JoyButton(false, cxPadButton) }, {} },
          { { true, true, false, 0 }, { false, false, true, -1 } } },
        { "two quick clicks on consecutive ticks are two clicks", "MouseLft",
          { { Mouse(true, SDL_BUTTON_LEFT), Mouse(false, SDL_BUTTON_LEFT) },
            { Mouse(true, SDL_BUTTON_LEFT), Mouse(false, SDL_BUTTON_LEFT) }, {}, {}, {} },
          { { true, true, false, 0 }, { false, false, true, -1 }, { true, true, false, 0 }, { false, false, true, -1 },
            { false, false, false, -1 } } },
        { "a held key let go and pressed again within one tick: up, then down again", "Activate",
          { { Key(true, cxZ) }, { Key(false, cxZ), Key(true, cxZ) }, {} },
          { { true, true, false, 0 }, { false, false, true, -1 }, { true, true, false, 0 } } },
        { "two taps within one tick take four ticks", "Activate",
          { { Key(true, cxZ), Key(false, cxZ), Key(true, cxZ), Key(false, cxZ) }, {}, {}, {}, {} },
          { { true, true, false, 0 }, { false, false, true, -1 }, { true, true, false, 0 }, { false, false, true, -1 },
            { false, false, false, -1 } } },
        { "a second key of the control pressed and released while the first is held", "Up",
          { { Key(true, cxUpArrow) }, { Key(true, cxW), Key(false, cxW) }, {} },
          { { true, true, false, 0 }, { true, false, false, 1 }, { false, false, true, -1 } } },
        { "a stick pushed and let back within one tick", "StickRight",
          { { ControlTest::AxisEvent(0, 20000), ControlTest::AxisEvent(0, 0) }, {}, {} },
          { { true, true, false, 0 }, { false, false, true, -1 }, { false, false, false, -1 } } },
        { "a stick jittering across its dead zone within one tick presses once", "StickRight",
          { Repeated({ ControlTest::AxisEvent(0, 20000), ControlTest::AxisEvent(0, 0) }, 5), {}, {}, {} },
          { { true, true, false, 0 }, { false, false, true, -1 }, { false, false, false, -1 }, { false, false, false, -1 } } },
        { "a stick jittering and left pushed presses once and stays held", "StickRight",
          { Repeated({ ControlTest::AxisEvent(0, 20000), ControlTest::AxisEvent(0, 0) }, 5, { ControlTest::AxisEvent(0, 20000) }),
            {}, {} },
          { { true, true, false, 0 }, { true, false, false, 0 }, { true, false, false, 0 } } },
        { "ten clicks within one stalled tick: a double click at most", "MouseLft",
          { Repeated({ Mouse(true, SDL_BUTTON_LEFT), Mouse(false, SDL_BUTTON_LEFT) }, 10), {}, {}, {}, {}, {} },
          { { true, true, false, 0 }, { false, false, true, -1 }, { true, true, false, 0 }, { false, false, true, -1 },
            { false, false, false, -1 }, { false, false, false, -1 } } },
        { "ten clicks and a press held within one tick: the control ends held", "MouseLft",
          { Repeated({ Mouse(true, SDL_BUTTON_LEFT), Mouse(false, SDL_BUTTON_LEFT) }, 10, { Mouse(true, SDL_BUTTON_LEFT) }),
            {}, {}, {} },
          { { true, true, false, 0 }, { false, false, true, -1 }, { true, true, false, 0 }, { true, false, false, 0 } } },
        { "the full-screen hotkey blanks a press still to come", "Activate",
          { { Key(true, cxZ) }, { Key(false, cxZ), Key(true, cxZ), Key(true, cxF11) }, {} },
          { { true, true, false, 0 }, { false, false, false, -1 }, { false, false, false, -1 } } },
        { "further presses while held raise the hold count", "Activate",
          { { Key(true, cxZ) }, { Key(true, cxZ) }, { Key(true, cxZ) } },
          { { true, true, false, 0 }, { true, false, false, 1 }, { true, false, false, 2 } } },
        { "a mouse button", "MouseRgt",
          { { Mouse(true, SDL_BUTTON_RIGHT) }, { Mouse(false, SDL_BUTTON_RIGHT) } },
          { { true, true, false, 0 }, { false, false, true, -1 } } },
        { "another control's key does not concern it", "Cancel",
          { { Key(true, cxZ) }, { Key(false, cxZ) } },
          { { false, false, false, -1 }, { false, false, false, -1 } } },
    };
    for (const TickCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        // gtest has already run SetUp once, so tearing down first keeps the calls paired. Each
        // case thus starts with a new manager and an emptied event queue, and gtest's own TearDown
        // ends the last one.
        TearDown();
        SetUp();
        // Besides Z, a pad button works "Activate", as a controls script may bind it.
        mControls->OverbindControl("Activate", true, -1, -1, cxPadButton);
        // Has to be repeated for every case because the manager is new. Code 100 is axis 0 pushed
        // to the positive side.
        mControls->RegisterControl("StickRight", ControlManager::CreateControlWatchingJoystick(100, -1));
        // Stops the test before the loop could index past the end of mReadings.
        ASSERT_EQ(rCase.mTicks.size(), rCase.mReadings.size());
        for (size_t t = 0; t < rCase.mTicks.size(); t++) {
            // All events of the tick go in before the tick runs. An empty list is a tick without
            // input, which lets waiting changes come out.
            for (const SDL_Event& rEvent : rCase.mTicks[t]) Dispatch(rEvent);
            Tick();
            const ControlState* rState = mControls->GetControlState(rCase.mControl);
            const Reading& rWant = rCase.mReadings[t];
            EXPECT_EQ(mControls->IsDown(rCase.mControl), rWant.mDown) << "tick " << t;
            EXPECT_EQ(mControls->IsFirstPress(rCase.mControl), rWant.mFirstPress) << "tick " << t;
            EXPECT_EQ(mControls->IsFirstRelease(rCase.mControl), rWant.mFirstRelease) << "tick " << t;
            // Checked apart from the flags, since the hold count can differ while all three agree:
            // a second press of a held key moves it from 0 to 1 with mDown still true.
            EXPECT_EQ(rState->mTicksSincePress, rWant.mHoldCount) << "tick " << t;
        }
    }
}

TEST_F(ControlTest, EveryControlWatchingAKeyReactsToIt)
{
    // Each of these keys is watched by two controls, F1 by "F1" and "Quick Node", digit 0 by
    // "Key_0" and "Shader0". A lookup that stopped at the first match would miss the other.
    Dispatch(Key(true, 58)); // F1
    Dispatch(Key(true, 39)); // digit 0
    Tick();
    for (const char* tName : { "F1", "Quick Node", "Key_0", "Shader0" }) EXPECT_TRUE(mControls->IsFirstPress(tName)) << tName;
    EXPECT_FALSE(mControls->IsDown("Key_1"));
}

TEST_F(ControlTest, JoystickButtonsAndAxesWithTheDeadZone)
{
    // An axis has one code for each direction, told apart by sign: 100 is axis 0 positive and -100
    // axis 0 negative. Axis 1 positive is 102, so the codes go up by two per axis.
    mControls->RegisterControl("StickRight", ControlManager::CreateControlWatchingJoystick(100, -1));
    mControls->RegisterControl("StickLeft", ControlManager::CreateControlWatchingJoystick(-1, -100));
    mControls->RegisterControl("StickDown", ControlManager::CreateControlWatchingJoystick(102, -1));
    mControls->OverbindControl("Activate", true, -1, -1, 3);

    SDL_Event tButton{};
    tButton.type = SDL_JOYBUTTONDOWN;
    tButton.jbutton.button = 3;
    // The button is not released in this test, so "Activate" stays held through the axis steps
    // below.
    Dispatch(tButton);
    Tick();
    EXPECT_TRUE(mControls->IsFirstPress("Activate"));

    struct AxisStep
    {
        int mAxis;
        int mValue;
        bool mAnyKey;
        bool mRight;
        bool mLeft;
        bool mDown;
    };
    // The steps build on each other, as the stick keeps its position between them. Going from
    // 20000 straight to -20000 must release right and press left in one tick, without a neutral
    // event between. Values of 1000, -1000 and 1499 count as neutral.
    const AxisStep cxSteps[] = {
        { 0, 20000, true, true, false, false },
        { 0, -20000, true, false, true, false },
        { 0, 1000, false, false, false, false },  // inside the dead zone: both directions up
        { 0, -20000, true, false, true, false },
        { 0, -1000, false, false, false, false }, // negative but inside: neutral too
        { 1, 32767, true, false, false, true },   // another axis leaves axis 0 alone
        { 1, 1499, false, false, false, false },
    };
    for (const AxisStep& rStep : cxSteps) {
        SCOPED_TRACE(testing::Message() << "axis " << rStep.mAxis << " at " << rStep.mValue);
        Dispatch(ControlTest::AxisEvent(rStep.mAxis, rStep.mValue));
        // Read before the tick, which clears the flag. The neutral steps expect false although the
        // button is still held, so the flag follows new presses and not held controls.
        EXPECT_EQ(mControls->IsAnyKeyPressed(), rStep.mAnyKey);
        Tick();
        EXPECT_EQ(mControls->IsDown("StickRight"), rStep.mRight);
        EXPECT_EQ(mControls->IsDown("StickLeft"), rStep.mLeft);
        EXPECT_EQ(mControls->IsDown("StickDown"), rStep.mDown);
    }
}

TEST_F(ControlTest, LastPressCodesAndTheAnyKeyFlagLastOneTick)
{
    Dispatch(Key(true, cxZ));
    int tKey = 0, tMouse = 0, tJoy = 0;
    // Read before the tick as well. A key press fills the key code and leaves -2 for the mouse;
    // after the tick all three are -1, meaning that nothing was pressed.
    mControls->GetKeyPressCodes(tKey, tMouse, tJoy);
    EXPECT_EQ(tKey, cxZ);
    EXPECT_EQ(tMouse, -2);
    EXPECT_TRUE(mControls->IsAnyKeyPressed());
    Tick();
    EXPECT_FALSE(mControls->IsAnyKeyPressed());
    mControls->GetKeyPressCodes(tKey, tMouse, tJoy);
    EXPECT_EQ(tKey, -1);
    EXPECT_EQ(tMouse, -1);
    EXPECT_EQ(tJoy, -1);

    // A release is no press.
    Dispatch(Key(false, cxZ));
    // The release has been dispatched but no tick has run, so a flag set by it would still be
    // visible here.
    EXPECT_FALSE(mControls->IsAnyKeyPressed());
}

TEST_F(ControlTest, FullscreenHotkeyBlanksEveryControl)
{
    Dispatch(Key(true, cxZ));
    Tick();
    ASSERT_TRUE(mControls->IsDown("Activate"));

    // The hotkey blanks its own control too, which is why "ToggleFullscreen" does not read as down
    // after the tick.
    Dispatch(Key(true, 68)); // F11
    Tick();
    EXPECT_FALSE(mControls->IsDown("Activate"));
    EXPECT_FALSE(mControls->IsDown("ToggleFullscreen"));
    // A normal release sets the count to -1. Blanking clears the down flag and leaves the count at
    // 0.
    EXPECT_EQ(mControls->GetControlState("Activate")->mTicksSincePress, 0) << "hold counts stay";

    // Z is still down, but only a new press registers it.
    Tick();
    EXPECT_FALSE(mControls->IsDown("Activate"));
    // No release was sent in between, yet this counts as a first press because the blanking left
    // the control up.
    Dispatch(Key(true, cxZ));
    Tick();
    EXPECT_TRUE(mControls->IsFirstPress("Activate"));
}

TEST_F(ControlTest, UnknownNamesReadAsNeverPressedAndCreateNothing)
{
    // Taken before the lookups, to show that asking for an unknown name adds no entry to the list.
    const int tCount = mControls->GetControlList()->GetListSize();
    EXPECT_FALSE(mControls->IsFirstPress("NoSuchControl"));
    EXPECT_FALSE(mControls->IsDown(nullptr));
    const ControlState* rDummy = mControls->GetControlState("NoSuchControl");
    ASSERT_NE(rDummy, nullptr);
    EXPECT_EQ(rDummy->mWatchKeyPri, 0);
    EXPECT_FALSE(rDummy->mIsDown);
    EXPECT_EQ(mControls->GetControlList()->GetListSize(), tCount);
}

TEST_F(ControlTest, BuiltInControlsInTheirOrder)
{
    // The order is part of the test, since names are compared slot by slot. Adding or moving a
    // built-in control means changing this list and both uses of 49 below.
    const std::vector<std::string> cxNames = {
        "Up", "Down", "Left", "Right", "UpLevel", "DnLevel", "Activate", "Cancel", "Run", "Jump", "MouseLft",
        "MouseRgt", "Shift", "Backspace", "F1", "F2", "Enter", "Ctrl", "Delete", "Escape", "ToggleFreeMovement",
        "Quick Node", "Reload Level", "Build Lighting", "Save Level Data", "Load Level Data", "ToggleFullscreen",
        "PageUp", "PageDn", "GUI|Up", "GUI|Dn", "Key_1", "Key_2", "Key_3", "Key_4", "Key_5", "Key_6", "Key_7", "Key_8",
        "Key_9", "Key_0", "OpenDebug", "CameraUnlock", "Shader0", "Shader1", "Shader2", "LoopBack", "LoopForw",
        "RebuildKerning",
    };
    BirchLinkedList* rList = mControls->GetControlList();
    // An ASSERT, so that the loop does not ask for slots a shorter list lacks.
    ASSERT_EQ(rList->GetListSize(), 49);
    for (int i = 0; i < 49; i++) EXPECT_EQ(rList->GetNameOfElementBySlot(i), cxNames[i]) << i;

    struct Binding
    {
        const char* mName;
        int mKeyPri, mKeySec, mMousePri;
    };
    // A sample with different shapes of binding: two keys, one key, and a mouse button without
    // keys. "Shift" takes the left and right shift keys (225, 229) and "Enter" takes Return and
    // the keypad's Enter (40, 88).
    const Binding cxBindings[] = {
        { "Up", 82, 26, -1 },      { "UpLevel", 20, 75, -1 }, { "MouseLft", -1, -1, 1 }, { "MouseRgt", -1, -1, 3 },
        { "Shift", 225, 229, -1 }, { "Enter", 40, 88, -1 },   { "Key_0", 39, -1, -1 },   { "ToggleFullscreen", 68, 69, -1 },
        { "GUI|Dn", 81, -1, -1 },  { "RebuildKerning", 65, -1, -1 },
    };
    for (const Binding& rBinding : cxBindings) {
        const ControlState* rState = mControls->GetControlState(rBinding.mName);
        EXPECT_EQ(rState->mWatchKeyPri, rBinding.mKeyPri) << rBinding.mName;
        EXPECT_EQ(rState->mWatchKeySec, rBinding.mKeySec) << rBinding.mName;
        EXPECT_EQ(rState->mWatchMouseBtnPri, rBinding.mMousePri) << rBinding.mName;
        // No sampled control starts with a primary joystick code, and the count of -1 marks each
        // as not pressed yet.
        EXPECT_EQ(rState->mWatchJoyPri, -1) << rBinding.mName;
        EXPECT_EQ(rState->mTicksSincePress, -1) << rBinding.mName;
    }
}

TEST_F(ControlTest, CopyOfTheControlListIsIndependent)
{
    BirchLinkedList* tCopy = mControls->CopyControlList();
    ASSERT_EQ(tCopy->GetListSize(), 49);
    // Changes the copied state itself, not just the list. The original must still read 82, so the
    // copy has to hold its own ControlState objects. The caller owns the copy and deletes it.
    static_cast<ControlState*>(tCopy->GetElementByName("Up"))->mWatchKeyPri = 5;
    EXPECT_EQ(mControls->GetControlState("Up")->mWatchKeyPri, 82);
    delete tCopy;
}

TEST_F(ControlTest, MouseWheelAndCanvasCoordinates)
{
    int tX = 0, tY = 0, tWheel = 0;
    // Before any mouse event the position and the wheel read -100.
    mControls->GetMouseCoords(tX, tY, tWheel);
    EXPECT_EQ(tX, -100);
    EXPECT_EQ(tWheel, -100);
    // The third value does not reach the wheel: starting from -100, the relative step of 2 gives
    // -98. Had -700 been stored, the result would be -698.
    mControls->SetMouseCoordsByCanvas(10, 20, -700);
    mControls->SetMouseZRelative(2);
    float tFX = 0, tFY = 0, tFWheel = 0;
    mControls->GetMouseCoordsF(tFX, tFY, tFWheel);
    EXPECT_FLOAT_EQ(tFX, 10.0f);
    EXPECT_FLOAT_EQ(tFY, 20.0f);
    EXPECT_FLOAT_EQ(tFWheel, -98.0f);
    // With no text typed, the buffer gives 0.
    EXPECT_EQ(mControls->PopKeyboardInputBuffer(), 0);
}

} // namespace
