// Script functions of the map manager.
#include "world/maps/MapManager.h"

#include <lua.hpp>

namespace {

// Ignores its arguments.
int Hook_MapM_BackToTitle(lua_State*)
{
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->SetBackToTitle(true);
    return 0;
}

} // namespace

void MapManager::HookToLuaState(lua_State* pLuaState)
{
    lua_register(pLuaState, "MapM_BackToTitle", &Hook_MapM_BackToTitle);
}
