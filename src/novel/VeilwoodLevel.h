// The visual-novel level.
#pragma once

struct lua_State;

class VeilwoodLevel
{
public:
    // Set while a loaded save replays its script up to the save's checkpoint.
    static bool xIsRunningToCheckpoint;

    static void HookToLuaState(lua_State* pLuaState);
};
