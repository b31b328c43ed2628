// The adventure tile level: party movement, doors, switches, exits and its save block.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class AdventureLevel
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
