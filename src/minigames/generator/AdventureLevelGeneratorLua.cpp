// Script functions of AdventureLevelGenerator: creating one as the active level.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "core/script/LuaManager.h"
#include "world/maps/MapManager.h"

namespace {

int Hook_AdlevGenerator_Create(lua_State*)
{
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->ReceiveLevel(new AdventureLevelGenerator());
    return 0;
}

const LuaFunctionEntry cxAdventureLevelGeneratorFunctions[] = {
    { "AdlevGenerator_Create", Hook_AdlevGenerator_Create },
    { nullptr, nullptr },
};

} // namespace

void AdventureLevelGenerator::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxAdventureLevelGeneratorFunctions);
}
