// A lasting effect on a room actor: so far only an empty script registration.
#pragma once

struct lua_State;

class RootEffect
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
