// The player controller: turns the player's keys and clicks into instructions for
// the acting entity. Made by the entity manager and registered there as "Player";
// today it holds only its identity and the reset the entity manager calls.
#pragma once
#include "world/entities/RootEntity.h"

struct lua_State;

class VuduriVovo : public RootEntity
{
public:
    static constexpr int cxTypeCode = 1001;

    VuduriVovo();
    ~VuduriVovo() override;

    // The controller the entity manager holds, or null before the manager exists.
    static VuduriVovo* Fetch();

    // Start-up's call; the controller is complete from its constructor on.
    void Construct();
    // Called by the entity manager's cleaning step of a full reset.
    void Reset(const char* pResetName);
    // The 2D camera's target left-top corner when it centres on the player; left as given.
    void HandleCamera(float&, float&) {}

    static void HookToLuaState(lua_State* pLuaState);
};
