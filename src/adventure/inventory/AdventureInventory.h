// The party inventory: items, equipment, gems and money, with its save block.
// The map manager owns the one instance.
#pragma once

struct lua_State;

class AdventureInventory
{
public:
    // Empty; no files are read.
    AdventureInventory();
    ~AdventureInventory();

    // The inventory the map manager owns; null only before the map manager exists.
    static AdventureInventory* Fetch();

    static void HookToLuaState(lua_State* pLuaState);
};
