// Script functions of AdventureLevelGenerator.
#include "minigames/AdventureLevelGenerator.h"

void AdventureLevelGenerator::HookToLuaState(lua_State*)
{
}
