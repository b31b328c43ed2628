// The visual-novel title, load, gallery and settings menus: so far only an empty script registration.
#pragma once

struct lua_State;

class VeilwoodMenu
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
