// One inventory item.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once
#include <cstdint>

struct lua_State;

class AdventureItem
{
public:
    // The next unique id handed to a new item.
    static uint32_t xItemUniqueIDCounter;

    static void HookToLuaState(lua_State* pLuaState);
};
