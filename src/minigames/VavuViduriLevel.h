// The sphere-collecting grid minigame level: so far only an empty script registration.
#pragma once

struct lua_State;

class VavuViduriLevel
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
