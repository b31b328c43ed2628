// The adventure level's field enemies: spawning them from the map's records, the
// program-wide list of destroyed enemies, ignore pulses, the reinforcement pulse
// and the debug menu's wipe.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/SpawnPackage.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "world/entities/EntityManager.h"
#include "world/tilemaps/TileLayer.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
// The list's values: the names are what counts.
int gDestroyedMarker = 0;

// Case sensitivity is set again on each fetch, so whichever caller comes first, "Wolf" and "wolf"
// count as two different enemies.
BirchLinkedList* DestroyedList()
{
    BirchLinkedList* rList = AdventureLevel::GetDestroyedEnemiesList();
    rList->SetCaseSensitivity(true);
    return rList;
}

// Collects the actors into a separate vector, so callers loop over that and not the manager's
// list. The pointers are borrowed, and the result is empty when there is no EntityManager.
std::vector<TilemapActor*> RegisteredActors()
{
    std::vector<TilemapActor*> tActors;
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities) return tActors;
    for (BirchLinkedListEntry* rEntry = rEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        auto* rEntity = static_cast<RootEntity*>(rEntry->rData);
        if (rEntity && rEntity->IsOfType(TilemapActor::cxTypeCode)) tActors.push_back(static_cast<TilemapActor*>(rEntity));
    }
    return tActors;
}

// A null level or one without a name is not random, so IsEnemyDead can pass the result of Fetch()
// unchecked. Case is ignored.
bool IsRandomLevelName(const AdventureLevel* pLevel)
{
    return pLevel && pLevel->GetName() && !strcasecmp(pLevel->GetName(), "RandomLevel");
}
} // namespace

// Dead means listed as destroyed or simply not on the field: a name no registered actor answers to
// also returns true, as does null. SpawnEnemies relies on this to tell that a record has no actor
// yet.
bool AdventureLevel::IsEnemyDead(const char* pName)
{
    if (!pName) return true;
    // In RandomLevel a listed name is reported alive without looking for its actor.
    if (DestroyedList()->GetElementByName(pName)) return !IsRandomLevelName(Fetch());
    for (TilemapActor* rActor : RegisteredActors()) {
        if (rActor->IsEnemy(pName)) return false;
    }
    return true;
}

void AdventureLevel::KillEnemy(const char* pName)
{
    if (!pName) return;
    // The marker's address gives the entry a non-null value, which the GetElementByName tests need
    // to see the name as present.
    DestroyedList()->AddElementAsTail(pName, &gDestroyedMarker);
}

// KillEnemy only records the name; the actor leaves through its self-destruct flag, set on the
// first match alone.
void AdventureLevel::KillSpawnedEnemy(const char* pName)
{
    KillEnemy(pName);
    for (TilemapActor* rActor : RegisteredActors()) {
        if (rActor->IsEnemy(pName)) {
            rActor->SetSelfDestruct(true);
            return;
        }
    }
}

void AdventureLevel::WipeDestroyedEnemies()
{
    DestroyedList()->ClearList();
    DebugManager::ForcePrint("Wiped mugged enemies.\n");
}

void AdventureLevel::SpawnEnemies()
{
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities) return;
    const bool tSpawnAll = IsRandomLevelName(this);
    for (BirchLinkedListEntry* rEntry = mSpawnList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const auto* rSpawn = static_cast<const SpawnPackage*>(rEntry->rData);
        if (!rSpawn) continue;
        // Outside RandomLevel the first test skips defeated enemies and the second skips those
        // already standing, so a repeated call adds only what is absent. In RandomLevel neither
        // applies and every record spawns on each call.
        if (!tSpawnAll && (DestroyedList()->GetElementByName(rSpawn->mSpawnName) || !IsEnemyDead(rSpawn->mSpawnName))) continue;

        auto* nActor = new TilemapActor();
        nActor->SetName(rSpawn->mName);
        nActor->ActivateEnemyMode(rSpawn->mSpawnName);
        const float tCX = rSpawn->mDimensions.mXCenter;
        const float tCY = rSpawn->mDimensions.mYCenter;
        nActor->SetLeashingPoint(tCX, tCY);
        // The leash point takes the centre as stored, while the position is in tiles: a centre two
        // and a half tile sizes along becomes 2.5.
        nActor->SetPosition(tCX / static_cast<float>(TileLayer::cxSizePerTile), tCY / static_cast<float>(TileLayer::cxSizePerTile));
        nActor->SetCollisionDepth(rSpawn->mDepth);
        nActor->SetDontRefaceFlag(rSpawn->mDontReface);
        // A bag gets no party, toughness, patrol or ignore list, though it was given its spawn
        // name above like any enemy.
        if (!strcasecmp(rSpawn->mAppearance, "DoctorBag")) {
            nActor->ActivateBagRefillMode();
            nActor->BuildGraphicsFromName("BagRefill", false, false);
            nActor->SetAutoAnimateFlag(true);
        } else {
            nActor->AddCombatEnemy(rSpawn->mParty);
            nActor->SetToughness(rSpawn->mToughness);
            nActor->SetFast(rSpawn->mIsFast);
            nActor->SetRelentless(rSpawn->mIsRelentless);
            nActor->SetNeverPauses(rSpawn->mNeverPauses);
            // An empty follow or patrol string means the record has none, so that mode is left
            // alone.
            if (rSpawn->mFollow[0]) nActor->SetFollowTarget(rSpawn->mFollow);
            if (rSpawn->mPatrolPath[0]) nActor->ActivatePatrolMode(rSpawn->mPatrolPath);
            nActor->BuildGraphicsFromName(rSpawn->mAppearance, false, false);
            if (!strcasecmp(rSpawn->mAppearance, "BeeGirl")) {
                nActor->SetAutoAnimateFlag(true);
                nActor->SetOscillateFlag(true);
            }
            nActor->SetDefeatScene(rSpawn->mScene);
            // Every piece that a '|' ends is one name; text after the last '|' is not.
            char tName[SpawnPackage::cxIgnoreLen] = {};
            const char* rStart = rSpawn->mIgnoreList;
            // "Ann||Bob|Cy" adds "Ann", an empty name and "Bob", but not "Cy". Each piece and its
            // terminator must fit in cxIgnoreLen characters.
            for (const char* rBar = strchr(rStart, '|'); rBar; rBar = strchr(rStart, '|')) {
                const size_t tLen = static_cast<size_t>(rBar - rStart);
                memcpy(tName, rStart, tLen);
                tName[tLen] = '\0';
                nActor->AddIgnoreString(tName);
                rStart = rBar + 1;
            }
        }
        // Registering hands over DeleteThis as the way to dispose of the actor. From here
        // RegisteredActors can find it, so a later record with the same spawn name is skipped
        // outside RandomLevel.
        rEntities->RegisterPointer(nActor->GetName(), nActor, RootObject::DeleteThis);
    }
}

void AdventureLevel::PulseIgnore(const char* pName)
{
    // Compares pointers, not text: a caller may pass xLastIgnorePulse itself to repeat the last
    // pulse, and the string must not then be reset from its own storage.
    if (pName != xLastIgnorePulse) ResetString(xLastIgnorePulse, pName);
    for (TilemapActor* rActor : RegisteredActors()) rActor->PulseIgnore(xLastIgnorePulse);
}

void AdventureLevel::SetReinforcementPulseMode(bool pFlag)
{
    mIsReinforcementPulse = pFlag;
    // The tick restarts whether the mode is turned on or off, so setting it on again begins the
    // count anew.
    mReinforcementPulseTick = 0;
}

// Works from the map's spawn records, so an actor whose name matches no record is left standing.
void AdventureLevel::Debug_WipeFieldEnemies()
{
    for (BirchLinkedListEntry* rEntry = mSpawnList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const auto* rSpawn = static_cast<const SpawnPackage*>(rEntry->rData);
        if (!rSpawn) continue;
        // Records only names that still count as alive. The search below runs either way, so an
        // actor whose name was already listed is removed too.
        if (!IsEnemyDead(rSpawn->mSpawnName)) KillEnemy(rSpawn->mSpawnName);
        for (TilemapActor* rActor : RegisteredActors()) {
            if (rActor->IsEnemy(rSpawn->mSpawnName)) {
                rActor->SetSelfDestruct(true);
                break;
            }
        }
    }
}
