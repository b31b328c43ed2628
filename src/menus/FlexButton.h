// One button of a script-built flexible menu.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class FlexButton
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
