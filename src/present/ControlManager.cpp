// Control manager: press codes, the any-key flag and the mouse position.
#include "present/ControlManager.h"

#include "core/Global.h"

#include <SDL.h>

// Holds the input gathered between two PostUpdate calls for others to read. InformOfPress stores
// the latest codes, GetKeyPressCodes hands them out and PostUpdate wipes them, so readers must run
// before PostUpdate. The mouse position is outside this cycle and lasts until it is next set.
ControlManager::ControlManager() = default;
ControlManager::~ControlManager() = default;

ControlManager* ControlManager::Fetch()
{
    return Global::Shared()->gControlManager;
}

void ControlManager::SetupControls()
{
}

// Each press overwrites all three codes, so of two presses before PostUpdate only the second can
// be read.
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
    mMouseX = pX;
    mMouseY = pY;
    // A wheel value of -700 means no change: (10, 20, -700) moves the pointer and keeps mMouseZ.
    if (pWheel != -700) mMouseZ = pWheel;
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
    // -1 stands for no press, since the codes are read without a separate flag.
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
