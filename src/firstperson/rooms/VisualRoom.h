// A room of the first-person view: so far only an empty script registration.
#pragma once

struct lua_State;

class VisualRoom
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
