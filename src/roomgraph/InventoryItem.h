// An item lying in a room or carried by an actor: so far only an empty script registration.
#pragma once

struct lua_State;

class InventoryItem
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
