// The dialogue box with its markup, topics, decisions and scenes.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class WorldDialogue
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
