// Rows of the minion listing.
#include "roomgraph/corrupter/MonsterPack.h"

#include "core/base/Common.h"
#include "roomgraph/actors/Actor.h"
#include "world/entities/EntityManager.h"

#include <cstdlib>

MonsterPack* MonsterPack::Create(int pActorID, BirchBitmap* pIcon)
{
    KEST_MEMORY_HERE();
    // Raw memory without a constructor call, so each field has to be assigned below; a field added
    // later would start out undefined.
    MonsterPack* nPack = static_cast<MonsterPack*>(kestmemoryalloc(sizeof(MonsterPack)));
    if (!nPack) return nullptr;
    nPack->mActorID = pActorID;
    nPack->rIcon = pIcon;
    return nPack;
}

Actor* MonsterPack::FindActor() const
{
    EntityManager* rEntities = EntityManager::Fetch();
    // Id 0 means no actor and is not looked up.
    RootEntity* rEntity = rEntities && mActorID != 0 ? rEntities->GetEntityI(mActorID) : nullptr;
    if (!rEntity || !rEntity->IsOfType(Actor::cxTypeCode)) return nullptr;
    return static_cast<Actor*>(rEntity);
}

void MonsterPack::DeleteThis(void* pPack)
{
    // Frees the record only; the icon is borrowed and stays.
    free(pPack);
}
