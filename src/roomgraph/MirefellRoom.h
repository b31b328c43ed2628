// One room of the room-graph level with its six connections.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class MirefellRoom
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
