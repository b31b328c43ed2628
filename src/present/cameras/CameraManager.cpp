// Camera manager.
#include "present/cameras/CameraManager.h"

#include "core/base/Global.h"

CameraManager::CameraManager() = default;
CameraManager::~CameraManager() = default;

CameraManager* CameraManager::Fetch()
{
    return Global::Shared()->gCameraManager;
}

void CameraManager::Update()
{
}

void CameraManager::Reset(const char*)
{
}

void CameraManager::HookToLuaState(lua_State*)
{
}
