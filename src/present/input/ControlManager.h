// Keyboard, mouse and joystick input turned into named controls. Held in the
// global record; the event handler informs it of presses and the logic tick reads it.
#pragma once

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
};

class ControlManager
{
public:
    ControlManager();
    ~ControlManager();
    ControlManager(const ControlManager&) = delete;
    ControlManager& operator=(const ControlManager&) = delete;

    static ControlManager* Fetch();

    void SetupControls();

    // The control table, by name (case-sensitive; the first of a name wins).
    BirchLinkedList* GetControlList() const { return mControlList; }
    // The control's record, or the zeroed dummy record for an unknown name.
    ControlState* GetControlState(const char* pName);
    // The table takes the record; nothing for a null name or record.
    void RegisterControl(const char* pName, ControlState* pState);
    // A new record with all six codes -1, flags clear, hold count -1.
    static ControlState* BootControl();

    // Input from the event handler: -2 stands in the places of the other two devices.
    void InformOfPress(int pKeyboard, int pMouse, int pJoystick);
    void InformOfRelease(int pKeyboard, int pMouse, int pJoystick);
    void InformOfJoyAxis(int pAxis, short pValue);
    // A wheel of -700 leaves the stored wheel unchanged.
    void SetMouseCoordsByDisplay(int pX, int pY, int pWheel);
    void SetMouseZRelative(int pDelta);
    void RefreshMousePosition();
    void GetMouseCoords(int& sX, int& sY, int& sWheel) const;

    // Per tick.
    void Update(bool pReadKeyboard, bool pUnused);
    void CheckHotkeys();
    void PostUpdate();
    void NullifyStateData();

    bool IsFirstPress(const char* pName) const;
    // The typed-character buffer: printable codes, -1 backspace, -2 return, -3 escape.
    // 0 when empty.
    signed char PopKeyboardInputBuffer();
    void ClearInputBuffer();
    bool IsAnyKeyPressed() const { return mAnyKeyPressed; }
    void GetKeyPressCodes(int& sKeyboard, int& sMouse, int& sJoystick) const;

    static void HookToLuaState(lua_State* pLuaState);

private:
    BirchLinkedList* mControlList = nullptr;
    ControlState mDummyState{};
    bool mAnyKeyPressed = false;
    int mLastKeyboard = -1;
    int mLastMouse = -1;
    int mLastJoystick = -1;
    int mMouseX = 0;
    int mMouseY = 0;
    int mMouseZ = 0;
};
