// Script functions of the control manager: profiles and rebinding.
#include "present/input/ControlManager.h"

#include "core/script/LuaManager.h"

namespace {

// Gives scripts five functions for control profiles and rebinding, each a thin step from the Lua
// stack to one ControlManager method. The functions that read arguments check the exact count
// first, and a wrong count ends in LuaArgError with the manager untouched. Without a manager the
// call quietly does nothing. HookToLuaState registers the table that ties the script names to
// these functions.
int Hook_Profile_Begin(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("Profile_Begin");
    if (ControlManager* rControls = ControlManager::Fetch()) rControls->RegisterProfile(LuaArgString(L, 1));
    return 0;
}

int Hook_Profile_End(lua_State*)
{
    // The Lua stack is not looked at, so extra arguments are ignored rather than reported.
    if (ControlManager* rControls = ControlManager::Fetch()) rControls->PopProfileStack();
    return 0;
}

int Hook_Profile_SetActive(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("Profile_SetActive");
    if (ControlManager* rControls = ControlManager::Fetch()) rControls->ActivateProfile(LuaArgString(L, 1));
    return 0;
}

int Hook_CM_Rebind(lua_State* L)
{
    if (lua_gettop(L) != 3) return LuaArgError("CM_Rebind");
    if (ControlManager* rControls = ControlManager::Fetch()) {
        rControls->RebindControl(LuaArgString(L, 1), LuaArgString(L, 2), LuaArgString(L, 3));
    }
    return 0;
}

// The form the saved controls script is written in.
int Hook_CM_Overbind(lua_State* L)
{
    if (lua_gettop(L) != 5) return LuaArgError("CM_Overbind");
    if (ControlManager* rControls = ControlManager::Fetch()) {
        // The order is fixed: a string, a boolean, then three integers.
        rControls->OverbindControl(LuaArgString(L, 1), LuaArgBool(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4),
                                   LuaArgInt(L, 5));
    }
    return 0;
}

const LuaFunctionEntry cxControlFunctions[] = {
    { "Profile_Begin", Hook_Profile_Begin },
    { "Profile_End", Hook_Profile_End },
    { "Profile_SetActive", Hook_Profile_SetActive },
    { "CM_Rebind", Hook_CM_Rebind },
    { "CM_Overbind", Hook_CM_Overbind },
    { nullptr, nullptr },
};

} // namespace

void ControlManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxControlFunctions);
}
