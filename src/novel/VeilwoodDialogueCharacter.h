// A visual-novel character with its expressions: so far only an empty script registration.
#pragma once

struct lua_State;

class VeilwoodDialogueCharacter
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
