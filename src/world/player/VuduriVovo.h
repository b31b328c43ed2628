// The player controller: turns the player's keys and clicks into instructions for
// the acting entity. Made by the entity manager and registered there as "Player".
#pragma once

struct lua_State;

class VuduriVovo
{
public:
    VuduriVovo();
    virtual ~VuduriVovo();

    // The controller the entity manager holds, or null before the manager exists.
    static VuduriVovo* Fetch();

    // Start-up's call; the controller is complete from its constructor on.
    void Construct();

    static void HookToLuaState(lua_State* pLuaState);
};
