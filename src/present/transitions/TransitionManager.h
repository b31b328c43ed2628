// Screen transitions: a captured picture faded or wiped over the next screen.
// Held in the global record; while one runs, entities and cameras pause.
#pragma once

struct lua_State;

class TransitionManager
{
public:
    TransitionManager();
    ~TransitionManager();

    static TransitionManager* Fetch();

    void Update();
    bool IsTransitioning() const { return false; }
    void Render();

    static void HookToLuaState(lua_State* pLuaState);
};
