// Script functions of the map manager.
#include "world/MapManager.h"

#include "core/script/LuaManager.h"

namespace {

// Ignores its arguments.
int Hook_MapM_BackToTitle(lua_State*)
{
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->SetBackToTitle(true);
    return 0;
}

const LuaFunctionEntry cxMapManagerFunctions[] = {
    { "MapM_BackToTitle", Hook_MapM_BackToTitle },
    { nullptr, nullptr },
};

} // namespace

void MapManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxMapManagerFunctions);
}
