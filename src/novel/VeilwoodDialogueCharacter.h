// A visual-novel character with its expressions.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class VeilwoodDialogueCharacter
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
