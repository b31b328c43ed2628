// The text-adventure mode's title screen: so far only an empty script registration.
#pragma once

struct lua_State;

class HollowRegentTitle
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
