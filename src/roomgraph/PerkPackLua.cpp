// Script functions of PerkPack.
#include "roomgraph/PerkPack.h"

void PerkPack::HookToLuaState(lua_State*)
{
}
