// Script functions of the map manager: the one-game flag, overlay colour, shake,
// the head of the menu stack and the return to the title.
#include "world/maps/MapManager.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "menus/flex/FlexMenu.h"

#include <climits>

namespace {

// Seconds to logic ticks, truncated toward zero (0.5 seconds is 30 ticks) and kept
// inside the integer range.
int SecondsToTicks(float pSeconds)
{
    const double tTicks = static_cast<double>(pSeconds) * 60.0;
    if (tTicks >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (tTicks <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(tTicks);
}

int Hook_MapM_SetOneGame(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("MapM_SetOneGame");
    MapManager::xOnlyOneGame = lua_toboolean(L, 1) != 0;
    return 0;
}

int Hook_MapM_SetOverlayColor(lua_State* L)
{
    if (lua_gettop(L) != 4) return LuaArgError("MapM_SetOverlayColor");
    if (MapManager* rMaps = MapManager::Fetch()) {
        rMaps->SetOverlayColor(LuaArgFloat(L, 1), LuaArgFloat(L, 2), LuaArgFloat(L, 3), LuaArgFloat(L, 4));
    }
    return 0;
}

int Hook_MapM_Shake(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("MapM_Shake");
    if (MapManager* rMaps = MapManager::Fetch()) {
        rMaps->BeginShake(LuaArgFloat(L, 1), SecondsToTicks(LuaArgFloat(L, 2)));
    }
    return 0;
}

// Ignores its arguments.
int Hook_MapM_PushMenuStackHead(lua_State*)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return 0;
    MapManager* rMaps = MapManager::Fetch();
    rLibrary->PushActiveEntity(rMaps ? rMaps->GetMenuStackHead() : nullptr);
    return 0;
}

// Ignores its arguments.
int Hook_MapM_BackToTitle(lua_State*)
{
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->SetBackToTitle(true);
    return 0;
}

const LuaFunctionEntry cxMapManagerFunctions[] = {
    { "MapM_SetOneGame", Hook_MapM_SetOneGame },
    { "MapM_SetOverlayColor", Hook_MapM_SetOverlayColor },
    { "MapM_Shake", Hook_MapM_Shake },
    { "MapM_PushMenuStackHead", Hook_MapM_PushMenuStackHead },
    { "MapM_BackToTitle", Hook_MapM_BackToTitle },
    { nullptr, nullptr },
};

} // namespace

void MapManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxMapManagerFunctions);
}
