// A named group of combat abilities.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class AdventureCombatActionCategory
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
