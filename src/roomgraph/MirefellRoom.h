// One room of the room-graph level: so far only an empty script registration.
#pragma once

struct lua_State;

class MirefellRoom
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
