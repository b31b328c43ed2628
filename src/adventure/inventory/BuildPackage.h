// The release packager's build description.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once

struct lua_State;

class BuildPackage
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
