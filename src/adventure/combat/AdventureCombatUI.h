// The turn-based combat screen of the adventure mode.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class AdventureCombatUI
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
