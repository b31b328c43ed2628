// The dance rhythm minigame over the adventure level: so far only an empty script registration.
#pragma once

struct lua_State;

class DAvaVurovGame
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
