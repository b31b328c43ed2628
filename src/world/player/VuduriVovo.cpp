// Player controller.
#include "world/player/VuduriVovo.h"

#include "world/entities/EntityManager.h"

VuduriVovo::VuduriVovo() = default;
VuduriVovo::~VuduriVovo() = default;

VuduriVovo* VuduriVovo::Fetch()
{
    EntityManager* rEntities = EntityManager::Fetch();
    return rEntities ? rEntities->GetPlayer() : nullptr;
}

void VuduriVovo::Construct()
{
}

void VuduriVovo::HookToLuaState(lua_State*)
{
}
