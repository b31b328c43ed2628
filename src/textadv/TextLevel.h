// The text-adventure level: so far only an empty script registration.
#pragma once
#include "world/tilemaps/TiledLevel.h"

struct lua_State;

class TextLevel : public TiledLevel
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
