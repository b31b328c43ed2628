// Script functions of PerkPack: none yet.
#include "roomgraph/PerkPack.h"

void PerkPack::HookToLuaState(lua_State*)
{
}
