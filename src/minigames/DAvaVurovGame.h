// The dance rhythm minigame over the adventure level: so far the least the level
// needs to host it (its tick, whether it runs and shows) and its script registration.
#pragma once

struct lua_State;

class DAvaVurovGame
{
public:
    DAvaVurovGame() = default;
    virtual ~DAvaVurovGame() = default;
    DAvaVurovGame(const DAvaVurovGame&) = delete;
    DAvaVurovGame& operator=(const DAvaVurovGame&) = delete;

    virtual void Update() {}
    // True while the dance runs.
    virtual bool IsActive() const { return false; }
    // True while its fade counter is above zero.
    virtual bool IsVisible() const { return false; }
    virtual void Render() {}

    // The dance minigame of the active adventure level, or null.
    static DAvaVurovGame* Fetch();

    static void HookToLuaState(lua_State* pLuaState);
};
