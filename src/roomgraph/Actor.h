// The room actor of the room-graph mode; takes part in turns.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class Actor
{
public:
    // The player's pending instruction for the acting actor; -1 means none.
    static int xInstruction;
    // While false, player input is not turned into instructions.
    static bool xAreControlsEnabled;

    static void HookToLuaState(lua_State* pLuaState);
};
