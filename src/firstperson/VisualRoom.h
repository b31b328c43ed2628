// A room of the first-person view.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class VisualRoom
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
