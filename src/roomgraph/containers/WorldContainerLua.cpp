// Script functions of WorldContainer: none yet.
#include "roomgraph/containers/WorldContainer.h"

void WorldContainer::HookToLuaState(lua_State*)
{
}
