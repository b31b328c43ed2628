// The sprite entity of the tile-map levels: party members, characters and field enemies.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class TilemapActor
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
