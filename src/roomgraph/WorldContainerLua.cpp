// Script functions of WorldContainer: none yet.
#include "roomgraph/WorldContainer.h"

#include "core/base/Common.h"

#include <cstdlib>

WorldContainer::~WorldContainer()
{
    free(mDescription);
}

void WorldContainer::SetDescription(const char* pText)
{
    ResetString(mDescription, pText);
}

void WorldContainer::HookToLuaState(lua_State*)
{
}
