// Control manager: the control table, this tick's input events and how they
// turn into first presses, releases and holds.
#include "present/input/ControlManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "present/display/DisplayManager.h"

#include <cstdlib>
#include <cstring>

namespace {

// Walks go by entry so that nested walks never share the list's one cursor.
BirchLinkedListEntry* FirstEntry(BirchLinkedList* pList)
{
    // A null from SetToHeadAndReturn gives a null entry, which ends a walk before its first step.
    // After that a walk follows rNext and leaves the cursor alone.
    return pList->SetToHeadAndReturn() ? pList->GetRandomPointerWholeEntry() : nullptr;
}

// What one event says about one control: 1 down, 0 up, -1 nothing.
int DecideEvent(const ControlEventPack* pEvent, const ControlState* pState)
{
    // Devices are tried in the order keyboard, mouse, joystick, and the first code other than -2
    // settles which one the event is for. An unbound slot holds -1, so key and button events must
    // carry codes of 0 or more, or they would match every control with that slot empty.
    if (pEvent->mKeyboard != -2) {
        if (pEvent->mKeyboard == pState->mWatchKeyPri || pEvent->mKeyboard == pState->mWatchKeySec) return pEvent->mIsPress ? 1 : 0;
        return -1;
    }
    if (pEvent->mMouse != -2) {
        if (pEvent->mMouse == pState->mWatchMouseBtnPri || pEvent->mMouse == pState->mWatchMouseBtnSec) return pEvent->mIsPress ? 1 : 0;
        return -1;
    }
    if (pEvent->mJoystick == -2) return -1;

    const int tCode = pEvent->mJoystick;
    // Codes 0 to 99 are joystick buttons; anything outside that range names an axis and a
    // direction and is handled below.
    if (tCode >= 0 && tCode <= 99) {
        if (tCode == pState->mWatchJoyPri || tCode == pState->mWatchJoySec) return pEvent->mIsPress ? 1 : 0;
        return -1;
    }
    // An axis code: the bound direction decides by the value's sign.
    const int tBindings[2] = { pState->mWatchJoyPri, pState->mWatchJoySec };
    // For an axis the press flag is not looked at: the value alone decides. With -102 bound, an
    // event of code -102 and value -9000 gives 1, and one of code -102 and value 128 gives 0. A
    // value whose sign disagrees with the binding decides nothing here.
    for (const int tBound : tBindings) {
        if (tCode != tBound) continue;
        const int tValue = pEvent->mAxisValue;
        if (tValue == ControlManager::cxJoyNeutral || tValue == -ControlManager::cxJoyNeutral) return 0;
        if ((tValue < -ControlManager::cxJoyNeutral && tBound < 0) || (tValue > ControlManager::cxJoyNeutral && tBound > 0)) return 1;
    }
    return -1;
}

// Whether an event comes from a joystick axis rather than a key or a button.
bool IsStickEvent(const ControlEventPack* pEvent)
{
    // Same split as in DecideEvent: 0 to 99 are buttons, so only codes outside it are treated as
    // stick movement and merged by ResolveControl.
    return pEvent->mKeyboard == -2 && pEvent->mMouse == -2 && pEvent->mJoystick != -2 &&
           (pEvent->mJoystick < 0 || pEvent->mJoystick > 99);
}

} // namespace

ControlManager::ControlManager()
{
    mProfileList = new BirchLinkedList(true);
    mControlList = new BirchLinkedList(true);
    // Control names that differ only in case are different controls. The table starts empty;
    // SetupControls fills it.
    mControlList->SetCaseSensitivity(true);
    mEventList = new BirchLinkedList(true);
    mInputBuffer = new BirchLinkedList(true);
    BuildKeyNameLookups();
}

ControlManager::~ControlManager()
{
    delete mProfileList;
    delete mControlList;
    delete mEventList;
    delete mInputBuffer;
    ClearKeyNameLookups();
    if (mJoystick) SDL_JoystickClose(mJoystick);
}

ControlManager* ControlManager::Fetch()
{
    // The global record may hold no manager yet, so callers such as KeyLabel test the result for
    // null.
    return Global::Shared()->gControlManager;
}

// --- Feeding ---

void ControlManager::AppendEvent(bool pIsPress, int pKeyboard, int pMouse, int pJoystick, int pAxisValue)
{
    KEST_MEMORY_HERE();
    // A failed allocation drops the event without a trace in the list.
    ControlEventPack* tEvent = static_cast<ControlEventPack*>(kestmemoryalloc(sizeof(ControlEventPack)));
    if (!tEvent) return;
    tEvent->mIsPress = pIsPress;
    tEvent->mKeyboard = pKeyboard;
    tEvent->mMouse = pMouse;
    tEvent->mJoystick = pJoystick;
    tEvent->mAxisValue = pAxisValue;
    // Events go to the tail because ResolveControl depends on arrival order. They are walked and
    // not looked up, so they can all share the name "X".
    mEventList->AddElementAsTail("X", tEvent, FreeThis);
}

void ControlManager::InformOfPress(int pKeyboard, int pMouse, int pJoystick)
{
    mLastKeyboard = pKeyboard;
    mLastMouse = pMouse;
    mLastJoystick = pJoystick;
    mAnyKeyPressed = true;
    // Presses of other devices carry -2 here and are kept out. Once the list is full a key press
    // still becomes an event below; it is only missing from the typing list.
    if (pKeyboard >= 0 && mTickKeyboardPresses.size() < cxTickKeyboardPresses) mTickKeyboardPresses.push_back(pKeyboard);
    AppendEvent(true, pKeyboard, pMouse, pJoystick, 0);
}

void ControlManager::InformOfRelease(int pKeyboard, int pMouse, int pJoystick)
{
    // A release leaves the last press codes and the any-key flag as they are, since both describe
    // presses.
    AppendEvent(false, pKeyboard, pMouse, pJoystick, 0);
}

void ControlManager::InformOfJoyAxis(int pAxis, short pValue)
{
    int tValue = pValue;
    // From here on the value is either exactly 128 or at least 1500 in magnitude, so the limits of
    // 1200 and 600 below merely tell rest from movement.
    if (abs(tValue) < cxJoyDeadZone) tValue = cxJoyNeutral;

    mLastKeyboard = -2;
    mLastMouse = -2;
    if (abs(tValue) >= 1200) mAnyKeyPressed = true;

    // The axis number gives an even code from 100 up, and the sign gives the direction: axis 1 at
    // -9000 becomes -102, at 9000 it becomes 102.
    int tCode = 100 + 2 * pAxis;
    if (tValue < -600) tCode = -tCode;
    mLastJoystick = tCode;

    // Every movement presses the direction it points to and releases the other one.
    AppendEvent(true, -2, -2, tCode, tValue);
    // At axis 1 and -9000 the events are -102 with -9000, a press, and 102 with 128, a release. At
    // rest both codes carry 128, so both directions are released.
    AppendEvent(false, -2, -2, -tCode, cxJoyNeutral);
}

void ControlManager::SetMouseCoordsByDisplay(int pX, int pY, int pWheel)
{
    // Stored before the mapping, so a wheel turn still counts when the motion is ignored below.
    if (pWheel != -700) mMouseZ = pWheel;

    // Canvas units, unless first-person mouse look wants window pixels.
    float tX = static_cast<float>(pX);
    float tY = static_cast<float>(pY);
    DisplayManager* rDisplay = DisplayManager::Fetch();
    if (!rDisplay || !rDisplay->IsMouseLocked()) {
        // Before the first frame there is no canvas to map onto: the motion is ignored.
        if (!DisplayManager::NormalizeMouse(tX, tY)) return;
    }
    mMouseX = static_cast<int>(tX);
    mMouseY = static_cast<int>(tY);
}

void ControlManager::SetMouseCoordsByCanvas(int pX, int pY, int pWheel)
{
    // These coordinates are taken as canvas units already and stored without mapping.
    if (pWheel != -700) mMouseZ = pWheel;
    mMouseX = pX;
    mMouseY = pY;
}

void ControlManager::SetMouseZRelative(int pDelta)
{
    mMouseZ += pDelta;
}

void ControlManager::RefreshMousePosition()
{
    // SDL reports window coordinates, and they are stored as they come, without the canvas mapping
    // of SetMouseCoordsByDisplay.
    SDL_GetMouseState(&mMouseX, &mMouseY);
}

// --- Per tick ---

bool ControlManager::ResolveControl(const ControlState* pState, bool& sChanged, int& sCarriedChanges,
                                    bool& sCarriedIsPress) const
{
    // The outputs are set before the null test, so a caller can read them even for a null control.
    sChanged = false;
    sCarriedChanges = 0;
    sCarriedIsPress = false;
    if (!pState) return false;

    // The first decision acts this tick. Every later one that differs from the state
    // before it is one more change for the ticks after, so no press or release is
    // lost however many arrive between two ticks.
    bool tResult = pState->mIsDown;
    // Follows the state after every change fed so far, while tResult stays at the one this tick
    // acts on.
    bool tRunning = pState->mIsDown;
    // Control up, then press, release, press, release in one tick: the first press acts, and three
    // changes starting with a release are carried. The next tick acts on that release and carries
    // two, starting with a press, and so on until none are left.
    auto tFeed = [&](bool pDown) {
        if (!sChanged) {
            // The first decision takes the tick even if it repeats the present state. A repeated
            // press of a held key followed by its release therefore keeps the control down this
            // tick and carries the release to the next.
            sChanged = true;
            tResult = pDown;
            tRunning = pDown;
            return;
        }
        if (pDown == tRunning) return;
        if (sCarriedChanges == 0) sCarriedIsPress = pDown;
        sCarriedChanges++;
        tRunning = pDown;
    };

    // Changes left from earlier ticks come before the new events, which keeps them in the order
    // they happened. Only the first one's direction is stored, so even steps take it and odd steps
    // the opposite.
    for (int i = 0; i < pState->mCarriedChanges; i++) tFeed((i % 2 == 0) == pState->mCarriedIsPress);

    // Consecutive stick decisions merge: a press if any pressed while the control was
    // up, then the last state.
    bool tInStickRun = false;
    bool tStickPressed = false;
    bool tStickLast = false;
    // A run of press and release on a control that is up feeds both, giving a press now and a
    // release next tick. A run of release and press on a held control feeds only the final press,
    // so the control does not flicker.
    auto tCloseStickRun = [&]() {
        if (!tInStickRun) return;
        tInStickRun = false;
        if (tStickPressed && !tRunning) tFeed(true);
        tFeed(tStickLast);
    };
    for (BirchLinkedListEntry* rEntry = FirstEntry(mEventList); rEntry; rEntry = rEntry->rNext) {
        const ControlEventPack* rEvent = static_cast<const ControlEventPack*>(rEntry->rData);
        const int tDecision = DecideEvent(rEvent, pState);
        // Events about other controls are skipped without ending a stick run.
        if (tDecision < 0) continue;
        if (IsStickEvent(rEvent)) {
            if (!tInStickRun) tStickPressed = false;
            tInStickRun = true;
            tStickPressed = tStickPressed || tDecision == 1;
            tStickLast = tDecision == 1;
            continue;
        }
        // A key or button event ends the run first, so that changes from different devices keep
        // their order.
        tCloseStickRun();
        tFeed(tDecision == 1);
    }
    // The run may still be open when the events end, and without this its decisions would be lost.
    tCloseStickRun();

    // Dropping an even number keeps the final state: 4 carried changes become 2, 5 become 3, 6
    // become 2.
    if (sCarriedChanges > cxMaxCarriedChanges) sCarriedChanges = cxMaxCarriedChanges - (sCarriedChanges - cxMaxCarriedChanges) % 2;
    return tResult;
}

bool ControlManager::IsControlDown(const ControlState* pState, bool& sChanged) const
{
    // The carried changes are worked out and thrown away; asking leaves the control and the events
    // untouched.
    int tCarriedChanges = 0;
    bool tCarriedIsPress = false;
    return ResolveControl(pState, sChanged, tCarriedChanges, tCarriedIsPress);
}

// Resolves every control against all events gathered since the last call, then empties the event
// list. The queries read the result until the next call, so this belongs after the event handler's
// calls and before the tick's readers.
void ControlManager::Update(bool pReadKeyboard, bool pMarkAnyPress)
{
    DebugManager::PushPrint("Debug_ControlManager", "[ControlManager Begin Update]\n");

    if (pReadKeyboard) {
        int tKeyCount = 0;
        const Uint8* rKeys = SDL_GetKeyboardState(&tKeyCount);
        // This snapshot serves IsAnyKeyDown alone; the controls are driven by events. Entries past
        // SDL's own count read as up.
        for (int i = 0; i < cxKeyboardEntries; i++) {
            mKeyboardState[i] = rKeys && i < tKeyCount && rKeys[i] != 0;
        }
    } else if (pMarkAnyPress) {
        // Considered only when the keyboard is not read.
        mAnyKeyPressed = true;
    }

    DebugManager::Print("Begin iteration of %i controls\n", mControlList->GetListSize());
    for (BirchLinkedListEntry* rEntry = FirstEntry(mControlList); rEntry; rEntry = rEntry->rNext) {
        ControlState* rState = static_cast<ControlState*>(rEntry->rData);
        bool tChanged = false;
        int tCarriedChanges = 0;
        bool tCarriedIsPress = false;
        // Must come before the writes below, since it reads the held flag and the carried changes
        // of the last tick.
        const bool tDown = ResolveControl(rState, tChanged, tCarriedChanges, tCarriedIsPress);
        rState->mCarriedChanges = tCarriedChanges;
        rState->mCarriedIsPress = tCarriedIsPress;
        // Cleared for every control on every call, so each first flag lasts for one update.
        rState->mIsFirstPress = false;
        rState->mIsFirstRelease = false;
        if (tChanged) {
            if (tDown) {
                rState->mHasReleased = false;
                if (!rState->mIsDown) {
                    rState->mIsFirstPress = true;
                    rState->mTicksSincePress = 0;
                } else {
                    // Counts updates in which a further press decision reaches a held control; an
                    // update without one leaves the count alone.
                    rState->mTicksSincePress++;
                }
            } else if (rState->mIsDown) {
                rState->mIsFirstRelease = true;
                rState->mTicksSincePress = -1;
                // Stays set until the next down decision, unlike the first-release flag.
                rState->mHasReleased = true;
            }
            rState->mIsDown = tDown;
        }
        DebugManager::Print("State of %s is %i\n", rEntry->rName, rState->mIsDown ? 1 : 0);
    }

    // Cleared only after all controls have seen the events, because several may watch one code:
    // scancode 58 drives both "F1" and "Quick Node".
    mEventList->ClearList();
    DebugManager::PopPrint("[ControlManager Complete Update]\n");
}

// Needs the flags Update has just set. Blanking afterwards hides the hotkey from the rest of the
// tick and lets go of every held control, which then stays up until a new press event arrives.
void ControlManager::CheckHotkeys()
{
    if (!IsFirstPress("ToggleFullscreen")) return;
    if (DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->FlipFullscreen();
    BlankControls();
}

// Ends the tick for the press codes, so it belongs after their readers. The codes become -1 for no
// press at all, where -2 means that another device was pressed. Control states are not touched.
void ControlManager::PostUpdate()
{
    mAnyKeyPressed = false;
    mTickKeyboardPresses.clear();
    mLastKeyboard = -1;
    mLastMouse = -1;
    mLastJoystick = -1;
}

void ControlManager::UpdatePaused(unsigned char)
{
    Update(true, false);
}

// --- Queries ---

bool ControlManager::IsDown(const char* pName) const
{
    // A null or unknown name reads as not down, so callers need no test of their own.
    const ControlState* rState = pName ? static_cast<ControlState*>(mControlList->GetElementByName(pName)) : nullptr;
    return rState && rState->mIsDown;
}

bool ControlManager::IsFirstPress(const char* pName) const
{
    const ControlState* rState = pName ? static_cast<ControlState*>(mControlList->GetElementByName(pName)) : nullptr;
    return rState && rState->mIsFirstPress;
}

bool ControlManager::IsFirstRelease(const char* pName) const
{
    const ControlState* rState = pName ? static_cast<ControlState*>(mControlList->GetElementByName(pName)) : nullptr;
    return rState && rState->mIsFirstRelease;
}

// One dummy record serves all unknown names and is zeroed again on each miss, so anything written
// to it is lost by then. Its watch codes are 0, not -1.
ControlState* ControlManager::GetControlState(const char* pName)
{
    ControlState* tState = pName ? static_cast<ControlState*>(mControlList->GetElementByName(pName)) : nullptr;
    if (tState) return tState;
    memset(&mDummyState, 0, sizeof(mDummyState));
    return &mDummyState;
}

// Reads the snapshot of the last Update that was told to read the keyboard, so it can lag behind
// the device.
bool ControlManager::IsAnyKeyDown() const
{
    for (const bool tDown : mKeyboardState) {
        if (tDown) return true;
    }
    return false;
}

void ControlManager::GetKeyPressCodes(int& sKeyboard, int& sMouse, int& sJoystick) const
{
    sKeyboard = mLastKeyboard;
    sMouse = mLastMouse;
    sJoystick = mLastJoystick;
}

void ControlManager::GetMouseCoords(int& sX, int& sY, int& sWheel) const
{
    sX = mMouseX;
    sY = mMouseY;
    sWheel = mMouseZ;
}

void ControlManager::GetMouseCoordsF(float& sX, float& sY, float& sWheel) const
{
    sX = static_cast<float>(mMouseX);
    sY = static_cast<float>(mMouseY);
    sWheel = static_cast<float>(mMouseZ);
}

signed char ControlManager::PopKeyboardInputBuffer()
{
    const char* rHead = static_cast<const char*>(mInputBuffer->GetHead());
    if (!rHead) return 0;
    // Copied out before DeleteHead, because the text belongs to the entry being removed.
    const signed char tCharacter = static_cast<signed char>(*rHead);
    mInputBuffer->DeleteHead();
    return tCharacter;
}

void ControlManager::ClearInputBuffer()
{
    mInputBuffer->ClearList();
}

// The caller must delete the list. The records hold no pointers, so a byte copy makes them
// independent of the live ones; a record whose allocation fails is left out.
BirchLinkedList* ControlManager::CopyControlList() const
{
    BirchLinkedList* tCopy = new BirchLinkedList(true);
    tCopy->SetCaseSensitivity(true);
    for (BirchLinkedListEntry* rEntry = FirstEntry(mControlList); rEntry; rEntry = rEntry->rNext) {
        KEST_MEMORY_HERE();
        ControlState* tState = static_cast<ControlState*>(kestmemoryalloc(sizeof(ControlState)));
        if (!tState) continue;
        memcpy(tState, rEntry->rData, sizeof(ControlState));
        tCopy->AddElementAsTail(rEntry->rName, tState, FreeThis);
    }
    return tCopy;
}

// --- Registration and state ---

void ControlManager::RegisterControl(const char* pName, ControlState* pState)
{
    // When the name is null the record is not taken and stays with the caller.
    if (!pName || !pState) return;
    mControlList->AddElementAsTail(pName, pState, FreeThis);
}

// Zeroing alone would not do, since 0 is a valid code, such as joystick button 0; the six codes
// are therefore set to -1 afterwards. Gives null when memory runs out.
ControlState* ControlManager::BootControl()
{
    KEST_MEMORY_HERE();
    ControlState* tState = static_cast<ControlState*>(kestmemoryalloc(sizeof(ControlState)));
    if (!tState) return nullptr;
    memset(tState, 0, sizeof(ControlState));
    tState->mWatchKeyPri = -1;
    tState->mWatchKeySec = -1;
    tState->mWatchMouseBtnPri = -1;
    tState->mWatchMouseBtnSec = -1;
    tState->mWatchJoyPri = -1;
    tState->mWatchJoySec = -1;
    tState->mTicksSincePress = -1;
    return tState;
}

// The codes of the other two devices stay -1, as in the two creators below.
ControlState* ControlManager::CreateControlWatchingKeyboard(int pPrimary, int pSecondary)
{
    ControlState* tState = BootControl();
    if (!tState) return nullptr;
    tState->mWatchKeyPri = pPrimary;
    tState->mWatchKeySec = pSecondary;
    return tState;
}

ControlState* ControlManager::CreateControlWatchingMouse(int pPrimary, int pSecondary)
{
    ControlState* tState = BootControl();
    if (!tState) return nullptr;
    tState->mWatchMouseBtnPri = pPrimary;
    tState->mWatchMouseBtnSec = pSecondary;
    return tState;
}

ControlState* ControlManager::CreateControlWatchingJoystick(int pPrimary, int pSecondary)
{
    ControlState* tState = BootControl();
    if (!tState) return nullptr;
    tState->mWatchJoyPri = pPrimary;
    tState->mWatchJoySec = pSecondary;
    return tState;
}

// Bindings stay too, and events already queued still act at the next Update.
void ControlManager::BlankControls()
{
    for (BirchLinkedListEntry* rEntry = FirstEntry(mControlList); rEntry; rEntry = rEntry->rNext) {
        ControlState* rState = static_cast<ControlState*>(rEntry->rData);
        rState->mIsFirstPress = false;
        rState->mIsFirstRelease = false;
        rState->mIsDown = false;
        rState->mHasReleased = false;
        rState->mCarriedChanges = 0;
        rState->mCarriedIsPress = false;
    }
}

// Keyboard numbers are SDL scancodes and mouse numbers SDL button numbers. Several controls may
// share a code, as "Run" and "Shift" do with 225. It appends without looking for existing names,
// so it is meant for an empty table.
void ControlManager::SetupControls()
{
    struct DefaultControl
    {
        const char* mName;
        bool mIsMouse;
        int mPrimary;
        int mSecondary;
    };
    static const DefaultControl cxDefaults[] = {
        { "Up", false, 82, 26 },
        { "Down", false, 81, 22 },
        { "Left", false, 80, 4 },
        { "Right", false, 79, 7 },
        { "UpLevel", false, 20, 75 },
        { "DnLevel", false, 8, 78 },
        { "Activate", false, 29, -1 },
        { "Cancel", false, 27, -1 },
        { "Run", false, 225, -1 },
        { "Jump", false, 44, -1 },
        { "MouseLft", true, 1, -1 },
        { "MouseRgt", true, 3, -1 },
        { "Shift", false, 225, 229 },
        { "Backspace", false, 42, -1 },
        { "F1", false, 58, -1 },
        { "F2", false, 59, -1 },
        { "Enter", false, 40, 88 },
        { "Ctrl", false, 224, 228 },
        { "Delete", false, 76, -1 },
        { "Escape", false, 41, -1 },
        { "ToggleFreeMovement", false, 43, -1 },
        { "Quick Node", false, 58, -1 },
        { "Reload Level", false, 59, -1 },
        { "Build Lighting", false, 60, -1 },
        { "Save Level Data", false, 66, -1 },
        { "Load Level Data", false, 67, -1 },
        { "ToggleFullscreen", false, 68, 69 },
        { "PageUp", false, 75, -1 },
        { "PageDn", false, 78, -1 },
        { "GUI|Up", false, 82, -1 },
        { "GUI|Dn", false, 81, -1 },
        { "Key_1", false, 30, -1 },
        { "Key_2", false, 31, -1 },
        { "Key_3", false, 32, -1 },
        { "Key_4", false, 33, -1 },
        { "Key_5", false, 34, -1 },
        { "Key_6", false, 35, -1 },
        { "Key_7", false, 36, -1 },
        { "Key_8", false, 37, -1 },
        { "Key_9", false, 38, -1 },
        { "Key_0", false, 39, -1 },
        { "OpenDebug", false, 12, -1 },
        { "CameraUnlock", false, 224, -1 },
        { "Shader0", false, 39, -1 },
        { "Shader1", false, 30, -1 },
        { "Shader2", false, 31, -1 },
        { "LoopBack", false, 47, -1 },
        { "LoopForw", false, 48, -1 },
        { "RebuildKerning", false, 65, -1 },
    };
    for (const DefaultControl& rDefault : cxDefaults) {
        ControlState* tState = rDefault.mIsMouse ? CreateControlWatchingMouse(rDefault.mPrimary, rDefault.mSecondary)
                                                 : CreateControlWatchingKeyboard(rDefault.mPrimary, rDefault.mSecondary);
        // A null from a failed allocation is ignored there, leaving that control unknown to the
        // queries.
        RegisterControl(rDefault.mName, tState);
    }
}
