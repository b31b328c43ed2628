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
    // The 2D camera's target left-top corner when it centres on the player; left as given.
    void HandleCamera(float&, float&) {}

    static void HookToLuaState(lua_State* pLuaState);
};
