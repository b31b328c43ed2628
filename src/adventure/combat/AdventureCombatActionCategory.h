// A named group of combat abilities: so far only an empty script registration.
#pragma once

struct lua_State;

class AdventureCombatActionCategory
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
