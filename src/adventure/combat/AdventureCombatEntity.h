// A combatant: party member or enemy.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class AdventureCombatEntity
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
