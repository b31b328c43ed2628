// The sprite entity of the tile-map levels: so far only an empty script registration.
#pragma once

struct lua_State;

class TilemapActor
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
