// The dance rhythm minigame, an overlay of the adventure level.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class DAvaVurovGame
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
