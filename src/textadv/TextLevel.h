// The text-adventure level: so far only an empty script registration.
#pragma once

struct lua_State;

class TextLevel
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
