// The adventure pause menu: so far only an empty script registration.
#pragma once

struct lua_State;

class AdventureMenu
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
