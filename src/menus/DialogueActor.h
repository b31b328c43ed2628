// A portrait actor of the dialogue box.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class DialogueActor
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
