// Player controller.
#include "world/player/VuduriVovo.h"

#include "world/entities/EntityManager.h"

VuduriVovo::VuduriVovo()
{
    mType = cxTypeCode;
    SetName("Player");
}

VuduriVovo::~VuduriVovo() = default;

VuduriVovo* VuduriVovo::Fetch()
{
    EntityManager* rEntities = EntityManager::Fetch();
    return rEntities ? rEntities->GetPlayer() : nullptr;
}

void VuduriVovo::Construct()
{
}

void VuduriVovo::Reset(const char* /*pResetName*/)
{
}

void VuduriVovo::HookToLuaState(lua_State*)
{
}
