// Keyboard, mouse and joystick input turned into named controls, with the key
// names, text bindings and recorded profiles that rebind them. Held in the global
// record; the event handler informs it of presses and the logic tick reads it.
#pragma once
#include <SDL.h>
#include <vector>

class BirchLinkedList;
struct lua_State;

// One named control: the inputs that drive it (primary and secondary for each
// device, -1 for none) and what happened to it this tick. Freed with free().
struct ControlState
{
    int mWatchKeyPri;
    int mWatchKeySec;
    int mWatchMouseBtnPri;
    int mWatchMouseBtnSec;
    int mWatchJoyPri;
    int mWatchJoySec;
    bool mIsFirstPress;
    bool mIsFirstRelease;
    bool mIsDown;
    int mTicksSincePress;
    bool mHasReleased;
    // Changes of this control that arrived after the one a tick acted on, acted on
    // one per tick from the next tick on; they alternate, the first being a press
    // when the flag is set. A press and its release within one tick thus give a
    // first press and, on the next tick, a first release. At most
    // ControlManager::cxMaxCarriedChanges wait; the count keeps its parity, so the
    // last change, and with it whether the control ends held, is never dropped.
    int mCarriedChanges;
    bool mCarriedIsPress;
};

// One press or release of this tick. -2 marks the codes of the other devices.
struct ControlEventPack
{
    bool mIsPress;
    int mKeyboard;
    int mMouse;
    int mJoystick;
    int mAxisValue;
};

class ControlManager
{
public:
    static constexpr int cxKeyboardEntries = 512;
    static constexpr int cxMouseEntries = 10;
    // Axis values of smaller magnitude count as the stick at rest.
    static constexpr int cxJoyDeadZone = 1500;
    static constexpr int cxJoyNeutral = 128;
    // Changes of one control carried to later ticks: a double click within one tick
    // acts on its press and carries its release, second press and second release.
    // More are dropped in pairs, so a stalled tick does not replay a burst of clicks.
    static constexpr int cxMaxCarriedChanges = 3;

    ControlManager();
    ~ControlManager();
    ControlManager(const ControlManager&) = delete;
    ControlManager& operator=(const ControlManager&) = delete;

    static ControlManager* Fetch();

    // --- Feeding, from the event handler ---
    // -2 stands in the places of the other two devices.
    void InformOfPress(int pKeyboard, int pMouse, int pJoystick);
    void InformOfRelease(int pKeyboard, int pMouse, int pJoystick);
    void InformOfJoyAxis(int pAxis, short pValue);
    // A wheel of -700 leaves the stored wheel unchanged.
    void SetMouseCoordsByDisplay(int pX, int pY, int pWheel);
    void SetMouseCoordsByCanvas(int pX, int pY, int pWheel);
    void SetMouseZRelative(int pDelta);
    void RefreshMousePosition();

    // --- Per tick ---
    void Update(bool pReadKeyboard, bool pMarkAnyPress);
    void CheckHotkeys();
    void PostUpdate();
    void UpdatePaused(unsigned char pPauseFlags);

    // --- Queries, by control name (case-sensitive; the first of a name wins) ---
    bool IsDown(const char* pName) const;
    bool IsFirstPress(const char* pName) const;
    bool IsFirstRelease(const char* pName) const;
    // The control's record, or the zeroed dummy record for an unknown name.
    ControlState* GetControlState(const char* pName);
    bool IsAnyKeyPressed() const { return mAnyKeyPressed; }
    bool IsAnyKeyDown() const;
    void GetKeyPressCodes(int& sKeyboard, int& sMouse, int& sJoystick) const;
    // Every key pressed in this tick, oldest first: fast typing can put several
    // presses between two ticks, and the last press codes keep only the latest.
    const std::vector<int>& GetKeyboardPressesThisTick() const { return mTickKeyboardPresses; }
    void GetMouseCoords(int& sX, int& sY, int& sWheel) const;
    void GetMouseCoordsF(float& sX, float& sY, float& sWheel) const;
    // The typed-character buffer: printable codes, -1 backspace, -2 return, -3 escape.
    // 0 when empty. No input path fills it yet.
    signed char PopKeyboardInputBuffer();
    void ClearInputBuffer();
    BirchLinkedList* GetControlList() const { return mControlList; }
    // A new owning list with a copy of every record under its name, in table order.
    BirchLinkedList* CopyControlList() const;
    bool IsJoystickActive(int) const { return false; }

    // --- Registration and state ---
    // The table takes the record; nothing for a null name or record.
    void RegisterControl(const char* pName, ControlState* pState);
    // A new record with all six codes -1, flags clear, hold count -1.
    static ControlState* BootControl();
    static ControlState* CreateControlWatchingKeyboard(int pPrimary, int pSecondary);
    static ControlState* CreateControlWatchingMouse(int pPrimary, int pSecondary);
    static ControlState* CreateControlWatchingJoystick(int pPrimary, int pSecondary);
    // Clears the four flags and the carried changes of every control; hold counts stay.
    void BlankControls();
    // The 49 built-in controls.
    void SetupControls();
    bool GetEnabledState() const { return mIsEnabled; }
    void SetEnabledState(bool pFlag) { mIsEnabled = pFlag; }
    void SetShiftFlag(bool pFlag) { mShiftFlag = pFlag; }
    void NullifyStateData() {}

    // Whether the control goes down (true) or up this tick, starting from its held
    // flag: the first of its carried changes, else the first of this tick's events
    // that concerns it, decides. Later changes are carried to the next ticks. A run of
    // stick movements within the tick counts as one press at most, then the state the
    // stick came to rest in, so a stick jittering across its dead zone presses once.
    bool IsControlDown(const ControlState* pState, bool& sChanged) const;

    // --- Key names, bindings and profiles ---
    const char* GetNameOfKeyIndex(int pScancode) const;
    const char* GetNameOfKeyPrimary(const char* pControl);
    const char* GetNameOfKeySecondary(const char* pControl);
    // What a hint on screen calls the control: its primary key's name as bound now, or,
    // with no key bound (or no control manager), the control's own name. Never null.
    static const char* KeyLabel(const char* pControl);
    // A binding text ("KEY_Left_ARROW", "JOYBTN12", "JOYSTK0_1_P", "NULL") as codes, -1 for none.
    void ResolveCode(const char* pText, int& sKeyboard, int& sMouse, int& sJoystick) const;
    void RebindControl(const char* pControl, const char* pPrimary, const char* pSecondary);
    void OverbindControl(const char* pControl, bool pSecondary, int pKeyboard, int pMouse, int pJoystick);
    void RegisterProfile(const char* pName);
    void PopProfileStack();
    void ActivateProfile(const char* pName);
    bool IsRecordingProfile() const { return mIsRecordingProfile; }
    BirchLinkedList* GetProfileList() const { return mProfileList; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    void AppendEvent(bool pIsPress, int pKeyboard, int pMouse, int pJoystick, int pAxisValue);
    // The deciding change of this tick, and the changes left over for later ticks.
    bool ResolveControl(const ControlState* pState, bool& sChanged, int& sCarriedChanges, bool& sCarriedIsPress) const;
    void BuildKeyNameLookups();
    void ClearKeyNameLookups();
    const char* NameOfBinding(int pKeyboard, int pMouse) const;
    static void ResetControlState(ControlState* pState);

    bool mIsEnabled = true;

    bool mIsRecordingProfile = false;
    BirchLinkedList* rRecordingProfile = nullptr;
    BirchLinkedList* mProfileList = nullptr;

    bool mAnyKeyPressed = false;
    int mLastKeyboard = 0;
    int mLastMouse = 0;
    int mLastJoystick = 0;
    bool mKeyboardState[cxKeyboardEntries] = {};
    // Bounded, should a caller run ticks without the end-of-tick clear.
    static constexpr size_t cxTickKeyboardPresses = 64;
    std::vector<int> mTickKeyboardPresses;

    BirchLinkedList* mControlList = nullptr;
    ControlState mDummyState{};
    BirchLinkedList* mEventList = nullptr;

    int mMouseX = -100;
    int mMouseY = -100;
    int mMouseZ = -100;
    SDL_Joystick* mJoystick = nullptr;

    char* mKeyboardNames[cxKeyboardEntries] = {};
    char* mMouseNames[cxMouseEntries] = {};
    // Without and with shift, per scancode; kept for whoever turns presses into text.
    char mKeyboardCharacters[cxKeyboardEntries][2] = {};

    bool mShiftFlag = false;
    BirchLinkedList* mInputBuffer = nullptr;
};
