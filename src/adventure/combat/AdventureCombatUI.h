// The turn-based combat screen of the adventure mode. The map manager owns the one
// instance and replaces it on every "Combat" reset.
#pragma once

struct lua_State;

class AdventureCombatUI
{
public:
    // Inactive, with an empty party roster and no combat running; no files are read.
    AdventureCombatUI();
    ~AdventureCombatUI();

    // The combat screen the map manager owns; null only before the map manager exists.
    static AdventureCombatUI* Fetch();

    static void HookToLuaState(lua_State* pLuaState);
};
