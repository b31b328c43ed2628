// A portrait actor of the dialogue box: so far only an empty script registration.
#pragma once

struct lua_State;

class DialogueActor
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
