// The corrupter menu of minions, spells and transformations: so far only an empty script registration.
#pragma once

struct lua_State;

class CorrupterMenu
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
