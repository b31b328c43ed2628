// Script functions of WorldContainer: none yet.
#include "roomgraph/WorldContainer.h"

void WorldContainer::HookToLuaState(lua_State*)
{
}
