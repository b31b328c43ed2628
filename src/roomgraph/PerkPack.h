// A perk record: so far only an empty script registration.
#pragma once

struct lua_State;

class PerkPack
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
