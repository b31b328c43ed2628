// Script functions of AdventureLevelGenerator: none yet.
#include "minigames/AdventureLevelGenerator.h"

void AdventureLevelGenerator::HookToLuaState(lua_State*)
{
}
