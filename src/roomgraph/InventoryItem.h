// An item lying in a room or carried by an actor.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class InventoryItem
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
