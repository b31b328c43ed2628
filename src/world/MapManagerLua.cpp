// Script functions of the map manager.
#include "world/MapManager.h"

#include "core/data/DataLibrary.h"
#include "menus/FlexMenu.h"

#include <lua.hpp>

namespace {

// Ignores its arguments.
int Hook_MapM_BackToTitle(lua_State*)
{
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->SetBackToTitle(true);
    return 0;
}

// Ignores its arguments. Button scripts reach the menu they belong to through it;
// an empty stack makes nothing active, and the script pops either way.
int Hook_MapM_PushMenuStackHead(lua_State*)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return 0;
    MapManager* rMaps = MapManager::Fetch();
    rLibrary->PushActiveEntity(rMaps ? rMaps->GetMenuStackHead() : nullptr);
    return 0;
}

} // namespace

void MapManager::HookToLuaState(lua_State* pLuaState)
{
    lua_register(pLuaState, "MapM_BackToTitle", &Hook_MapM_BackToTitle);
    lua_register(pLuaState, "MapM_PushMenuStackHead", &Hook_MapM_PushMenuStackHead);
}
