// The procedural dungeon-floor generator: so far only an empty script registration.
#pragma once

struct lua_State;

class AdventureLevelGenerator
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
