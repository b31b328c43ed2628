// Cutscene events created by scripts, run by the active level and the combat screen.
// Held in the global record.
#pragma once

struct lua_State;

class CutsceneManager
{
public:
    CutsceneManager();
    ~CutsceneManager();

    static CutsceneManager* Fetch();

    // Frees the events that finished during the tick.
    void DropListAtEndOfTick();

    static void HookToLuaState(lua_State* pLuaState);
};
