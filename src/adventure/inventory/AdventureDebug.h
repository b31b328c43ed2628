// The adventure mode's developer menu: so far only an empty script registration.
#pragma once

struct lua_State;

class AdventureDebug
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
