// One button of a script-built menu: so far only an empty script registration.
#pragma once

struct lua_State;

class FlexButton
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
