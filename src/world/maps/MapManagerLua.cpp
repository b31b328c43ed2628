// Script functions of the map manager: the one-game flag, overlay colour, shake,
// the head of the menu stack and the return to the title.
#include "world/maps/MapManager.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "menus/flex/FlexMenu.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// Script numbers are checked before anything is made of them: one that is not
// finite refuses the whole call, with a message naming the function.
bool ReadFinite(lua_State* L, int pIndex, const char* pFunction, const char* pWhat, double& sValue)
{
    sValue = lua_tonumber(L, pIndex);
    if (std::isfinite(sValue)) return true;
    DebugManager::ForcePrint("%s: Failed, %s is not a finite number.\n", pFunction, pWhat);
    return false;
}

// A finite number held inside float's range.
float ToFloat(double pValue)
{
    if (pValue > static_cast<double>(FLT_MAX)) return FLT_MAX;
    if (pValue < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(pValue);
}

// Finite seconds to logic ticks, truncated toward zero (0.5 seconds is 30 ticks)
// and kept inside the integer range. The seconds are taken in single precision,
// as they always were: 0.35 seconds is 20 ticks.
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
    static const char* const cxChannels[4] = { "red", "green", "blue", "alpha" };
    double tChannels[4] = { 0.0, 0.0, 0.0, 0.0 };
    for (int i = 0; i < 4; i++) {
        if (!ReadFinite(L, i + 1, "MapM_SetOverlayColor", cxChannels[i], tChannels[i])) return 0;
    }
    if (MapManager* rMaps = MapManager::Fetch()) {
        rMaps->SetOverlayColor(ToFloat(tChannels[0]), ToFloat(tChannels[1]), ToFloat(tChannels[2]), ToFloat(tChannels[3]));
    }
    return 0;
}

int Hook_MapM_Shake(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("MapM_Shake");
    double tMagnitude = 0.0;
    double tSeconds = 0.0;
    if (!ReadFinite(L, 1, "MapM_Shake", "magnitude", tMagnitude)) return 0;
    if (!ReadFinite(L, 2, "MapM_Shake", "seconds", tSeconds)) return 0;
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->BeginShake(ToFloat(tMagnitude), SecondsToTicks(ToFloat(tSeconds)));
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
