// The visual-novel title, load, gallery and settings menus.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class VeilwoodMenu
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
