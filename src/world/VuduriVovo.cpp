// Player controller.
#include "world/VuduriVovo.h"

#include "world/EntityManager.h"

// Gives access to the player controller, which the entity manager owns; Fetch goes through that
// manager and passes on its null.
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
