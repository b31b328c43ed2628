// The text-adventure level: instruction queue, command line and panes.
// Script functions are registered at start-up; the mode itself is built by its own work.
#pragma once
#include "world/tilemaps/TiledLevel.h"

struct lua_State;

class TextLevel : public TiledLevel
{
public:
    static void HookToLuaState(lua_State* pLuaState);
};
