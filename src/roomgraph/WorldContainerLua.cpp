// Script functions of WorldContainer.
#include "roomgraph/WorldContainer.h"

void WorldContainer::HookToLuaState(lua_State*)
{
}
