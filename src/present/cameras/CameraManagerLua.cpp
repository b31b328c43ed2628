// Script functions of the camera manager: adding, removing and switching cameras by name.
#include "present/cameras/CameraManager.h"

#include "core/script/LuaManager.h"

namespace {

// A name that is not text counts as no name.
const char* CameraName(lua_State* L)
{
    // The type is tested first because lua_tostring also accepts numbers and would turn 5 into the
    // name "5".
    return lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : nullptr;
}

// A null name from CameraName passes through to CreateCamera, which ignores it, so a wrong
// argument type adds nothing and raises no error here.
int Hook_CM_AddCamera(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("CM_AddCamera");
    if (CameraManager* rCameras = CameraManager::Fetch()) rCameras->CreateCamera(CameraName(L));
    return 0;
}

int Hook_CM_RemoveCamera(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("CM_RemoveCamera");
    if (CameraManager* rCameras = CameraManager::Fetch()) rCameras->RemoveCamera(CameraName(L));
    return 0;
}

// An unknown name keeps the current camera; the miss can be read afterwards through
// HasSwitchMissed.
int Hook_CM_SetActiveCamera(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("CM_SetActiveCamera");
    if (CameraManager* rCameras = CameraManager::Fetch()) rCameras->SwitchCamera(CameraName(L));
    return 0;
}

// A new script function needs a row here, above the null pair, to be registered by HookToLuaState.
const LuaFunctionEntry cxCameraManagerFunctions[] = {
    { "CM_AddCamera", Hook_CM_AddCamera },
    { "CM_RemoveCamera", Hook_CM_RemoveCamera },
    { "CM_SetActiveCamera", Hook_CM_SetActiveCamera },
    { nullptr, nullptr },
};

} // namespace

void CameraManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxCameraManagerFunctions);
}
