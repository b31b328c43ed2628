// A transformation record: so far only an empty script registration.
#pragma once

struct lua_State;

class TransformPack
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
