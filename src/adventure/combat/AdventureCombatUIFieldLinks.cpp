// The combat screen's links to the field: opening a combat from an enemy's touch and
// the list of field enemies taking part. The combat itself runs elsewhere.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "world/entities/EntityManager.h"

void AdventureCombatUI::Activate()
{
    mIsCombatVisible = true;
    mPlayerInitiative = false;
    mWorldReferences.clear();
    mDefeatScript.clear();
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return;
    rLevel->SetReinforcementPulseMode(true);
    PulseWorld();
}

void AdventureCombatUI::PulseWorld()
{
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities) return;
    // Joining runs scripts that may register or drop entities, so the actors are collected first.
    std::vector<TilemapActor*> tActors;
    for (BirchLinkedListEntry* rEntry = rEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        auto* rEntity = static_cast<RootEntity*>(rEntry->rData);
        if (rEntity && rEntity->IsOfType(TilemapActor::cxTypeCode)) tActors.push_back(static_cast<TilemapActor*>(rEntity));
    }
    for (TilemapActor* rActor : tActors) {
        if (rEntities->IsRegistered(rActor)) rActor->ComputeReinforcement();
    }
}

void AdventureCombatUI::RegisterWorldReference(TilemapActor* pActor, int pTurns)
{
    if (!pActor) return;
    mWorldReferences.emplace_back(pActor, pTurns);
}

int AdventureCombatUI::GetWorldReferenceTurns(const TilemapActor* pActor) const
{
    for (const auto& rReference : mWorldReferences) {
        if (rReference.first == pActor) return rReference.second;
    }
    return -1;
}
