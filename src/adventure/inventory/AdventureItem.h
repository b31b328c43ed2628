// One inventory item: so far only the program-wide id counter, and no script functions.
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
