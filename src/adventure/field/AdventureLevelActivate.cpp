// Field activation: what reacts when the leader activates a point. So far the
// characters: the first tile-map actor whose activation box holds the point.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "world/entities/EntityManager.h"

bool AdventureLevel::ActivateAt(int pX, int pY)
{
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities) return false;
    // Only the actor that takes the activation runs a script, and the walk ends
    // with it, so a script that changes the registry never meets a stale entry.
    for (BirchLinkedListEntry* rEntry = rEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        auto* rEntity = static_cast<RootEntity*>(rEntry->rData);
        if (rEntity && rEntity->IsOfType(TilemapActor::cxTypeCode) &&
            static_cast<TilemapActor*>(rEntity)->HandleActivation(pX, pY)) {
            return true;
        }
    }
    return false;
}
