// Script functions of the sphere-grid level (BSL_): making it the active level, with
// or without keeping the level it replaces, and configuring the active one.
#include "minigames/spheregrid/VavuViduriLevel.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "world/maps/MapManager.h"

namespace {
using Row = LuaPropertyTable::Row;

// The cast is unchecked: it relies on Hook_BSL_SetProperty passing Dispatch nothing but the level
// that Fetch returned.
VavuViduriLevel* Level(void* pSubject)
{
    return static_cast<VavuViduriLevel*>(pSubject);
}

int Hook_BSL_Create(lua_State*)
{
    MapManager* rMaps = MapManager::Fetch();
    if (!rMaps) return 0;
    rMaps->ReceiveLevel(new VavuViduriLevel());
    return 0;
}

// The old level is taken out of the manager before the new one goes in; the other way round,
// LiberateLevel would hand back the new level and it would store itself.
int Hook_BSL_CreateAndStore(lua_State*)
{
    MapManager* rMaps = MapManager::Fetch();
    if (!rMaps) return 0;
    VavuViduriLevel* tLevel = new VavuViduriLevel();
    tLevel->ProvideSuspendedLevel(rMaps->LiberateLevel());
    rMaps->ReceiveLevel(tLevel);
    return 0;
}

// Argument 1 is the property name, so values start at 2 and a row's number counts the name too:
// "Sizes" has 3 and reads arguments 2 and 3.
const LuaPropertyTable& GetSetTable()
{
    static const LuaPropertyTable cxTable("BSL_SetProperty", {
        { "Levels Total", 2, [](lua_State* L, void* p) { Level(p)->ActivateLevelSelect(LuaArgInt(L, 2)); return 0; } },
        { "Parse Data", 2,
          [](lua_State* L, void* p) {
              Level(p)->ReadFromFile(LuaArgString(L, 2));
              return 0;
          } },
        { "Sizes", 3, [](lua_State* L, void* p) { Level(p)->SizeMap(LuaArgInt(L, 2), LuaArgInt(L, 3)); return 0; } },
        { "Element At", 4,
          [](lua_State* L, void* p) {
              Level(p)->SetMapElement(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4));
              return 0;
          } },
        { "Player Start", 4,
          [](lua_State* L, void* p) {
              // Whole cells, then a cxFace value: 3, 4, 2 starts the runner on cell (3, 4) facing
              // right.
              Level(p)->SetPlayerPosition(static_cast<float>(LuaArgInt(L, 2)), static_cast<float>(LuaArgInt(L, 3)));
              Level(p)->SetPlayerFacing(LuaArgInt(L, 4));
              return 0;
          } },
    });
    return cxTable;
}

// Fetch gives null when another kind of level is active, which ends in a type error before any row
// can run.
int Hook_BSL_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("BSL_SetProperty");
    VavuViduriLevel* rLevel = VavuViduriLevel::Fetch();
    if (!rLevel) return LuaTypeError("BSL_SetProperty");
    return GetSetTable().Dispatch(L, rLevel);
}

// The table is passed without a length, so the null row must stay last.
const LuaFunctionEntry cxVavuViduriLevelFunctions[] = {
    { "BSL_Create", Hook_BSL_Create },
    { "BSL_CreateAndStore", Hook_BSL_CreateAndStore },
    { "BSL_SetProperty", Hook_BSL_SetProperty },
    { nullptr, nullptr },
};
} // namespace

void VavuViduriLevel::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxVavuViduriLevelFunctions);
}
