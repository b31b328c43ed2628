// Control manager: press codes, the any-key flag and the mouse position.
#include "present/input/ControlManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "present/display/DisplayManager.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

ControlManager::ControlManager()
{
    mControlList = new BirchLinkedList(true);
    mControlList->SetCaseSensitivity(true);
}

ControlManager::~ControlManager()
{
    delete mControlList;
}

ControlState* ControlManager::GetControlState(const char* pName)
{
    ControlState* tState = pName ? static_cast<ControlState*>(mControlList->GetElementByName(pName)) : nullptr;
    if (tState) return tState;
    memset(&mDummyState, 0, sizeof(mDummyState));
    return &mDummyState;
}

void ControlManager::RegisterControl(const char* pName, ControlState* pState)
{
    if (!pName || !pState) return;
    mControlList->AddElementAsTail(pName, pState, FreeThis);
}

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

ControlManager* ControlManager::Fetch()
{
    return Global::Shared()->gControlManager;
}

void ControlManager::SetupControls()
{
}

void ControlManager::InformOfPress(int pKeyboard, int pMouse, int pJoystick)
{
    mLastKeyboard = pKeyboard;
    mLastMouse = pMouse;
    mLastJoystick = pJoystick;
    mAnyKeyPressed = true;
}

void ControlManager::InformOfRelease(int, int, int)
{
}

void ControlManager::InformOfJoyAxis(int, short)
{
}

void ControlManager::SetMouseCoordsByDisplay(int pX, int pY, int pWheel)
{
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

void ControlManager::SetMouseZRelative(int pDelta)
{
    mMouseZ += pDelta;
}

void ControlManager::RefreshMousePosition()
{
    SDL_GetMouseState(&mMouseX, &mMouseY);
}

void ControlManager::GetMouseCoords(int& sX, int& sY, int& sWheel) const
{
    sX = mMouseX;
    sY = mMouseY;
    sWheel = mMouseZ;
}

void ControlManager::Update(bool, bool)
{
}

void ControlManager::CheckHotkeys()
{
}

void ControlManager::PostUpdate()
{
    mAnyKeyPressed = false;
    mLastKeyboard = -1;
    mLastMouse = -1;
    mLastJoystick = -1;
}

void ControlManager::NullifyStateData()
{
}

bool ControlManager::IsFirstPress(const char*) const
{
    return false;
}

signed char ControlManager::PopKeyboardInputBuffer()
{
    return 0;
}

void ControlManager::ClearInputBuffer()
{
}

void ControlManager::GetKeyPressCodes(int& sKeyboard, int& sMouse, int& sJoystick) const
{
    sKeyboard = mLastKeyboard;
    sMouse = mLastMouse;
    sJoystick = mLastJoystick;
}

void ControlManager::HookToLuaState(lua_State*)
{
}
