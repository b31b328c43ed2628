// A container standing in a room: so far only an empty script registration.
#pragma once

struct lua_State;

class WorldContainer
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
