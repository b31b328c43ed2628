// The party inventory: items, equipment, gems and money, with its save block.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class AdventureInventory
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
