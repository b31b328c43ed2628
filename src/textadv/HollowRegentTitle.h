// The text-adventure mode's title screen.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class HollowRegentTitle
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
