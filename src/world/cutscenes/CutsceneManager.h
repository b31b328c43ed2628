// Cutscene events, held in the global record: so far none are made, and its end-of-tick drop is empty.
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
