// The release packager's build description: so far only an empty script registration.
#pragma once

struct lua_State;

class BuildPackage
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
