// A combatant, party member or enemy: so far only an empty script registration.
#pragma once

struct lua_State;

class AdventureCombatEntity
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
