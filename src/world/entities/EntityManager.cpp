// Entity manager: the registry and its walks, removal, the special lists and the
// two-pass full reset.
#include "world/entities/EntityManager.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "boot/Startup.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "firstperson/level/VisualLevel.h"
#include "present/ui/LoadInterrupt.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/level/MirefellLevel.h"
#include "world/entities/RootEntity.h"
#include "world/player/VuduriVovo.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

namespace {

// Counts one call into an entity for as long as it runs.
class CallScope
{
public:
    explicit CallScope(int& pDepth) : mDepth(pDepth) { mDepth++; }
    ~CallScope() { mDepth--; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    int& mDepth;
};

// The first entry of a list, for walks that call nothing outside the manager.
BirchLinkedListEntry* HeadEntry(BirchLinkedList* pList)
{
    pList->SetRandomPointerToHead();
    return pList->GetRandomPointerWholeEntry();
}

} // namespace

class EntityManager::Walk
{
public:
    explicit Walk(EntityManager* pManager)
        : mManager(pManager), mSlot(pManager->mWalkNext.size()), mStamp(pManager->mRegistry->GetChangeStamp())
    {
        mManager->RefreshWalkOrder();
        mOrdered = mManager->mWalkOrderStamp == mStamp;
        mManager->mWalkNext.push_back(HeadEntry(mManager->mRegistry));
    }
    // Walks end in the reverse order of their start.
    ~Walk() { mManager->mWalkNext.pop_back(); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    RootEntity* Next()
    {
        BirchLinkedListEntry*& rNext = mManager->mWalkNext[mSlot];
        if (!rNext) return nullptr;
        BirchLinkedListEntry* rEntry = rNext;
        // While the registry holds what it held when the walk began, in the same order,
        // the kept order gives this entity and the next entry, so the walk does not wait
        // on each entry to learn where the next one is. Once it changed, the links lead.
        if (mOrdered && mManager->mRegistry->GetChangeStamp() == mStamp) {
            const std::vector<WalkStep>& rOrder = mManager->mWalkOrder;
            RootEntity* rEntity = rOrder[mPosition].rEntity;
            mPosition++;
            rNext = mPosition < rOrder.size() ? rOrder[mPosition].rEntry : nullptr;
            return rEntity;
        }
        rNext = rEntry->rNext;
        return static_cast<RootEntity*>(rEntry->rData);
    }

private:
    EntityManager* mManager;
    size_t mSlot;
    const uint64_t mStamp;
    bool mOrdered = false;
    // The kept order's index of the entry the walk reaches next.
    size_t mPosition = 0;
};

EntityManager::EntityManager()
    : mPlayer(new VuduriVovo()), mRegistry(new BirchLinkedList(true)), mSpecialLists(new BirchLinkedList(true))
{
    RegisterPointer("Player", mPlayer, PreserveThis);
}

EntityManager::~EntityManager()
{
    delete mPlayer;
    mPlayer = nullptr;
    // The player's entry has PreserveThis, so clearing the registry cannot delete it twice.
    delete mRegistry;
    mRegistry = nullptr;
    delete mSpecialLists;
    mSpecialLists = nullptr;
    free(mCleanerScript);
    free(mTurnControlScript);
}

EntityManager* EntityManager::Fetch()
{
    return Global::Shared()->gEntityManager;
}

void EntityManager::PreserveThis(void*)
{
}

// ---- Registry ----

void EntityManager::RegisterPointer(const char* pName, RootEntity* pEntity)
{
    RegisterPointer(pName, pEntity, DontDeleteThis);
}

void EntityManager::RegisterPointer(const char* pName, RootEntity* pEntity, DeletionFunctionPtr pDeleter)
{
    if (!pName || !pEntity) return;
    if (!mRegistry->AddElementAsTail(pName, pEntity, pDeleter)) return;
    mLastRegisteredID = static_cast<unsigned int>(pEntity->GetID());
    if (pEntity->IsSelfDestructing()) RootEntity::xDestructPending = true;
}

RootObject* EntityManager::GetEntity(const char* pName) const
{
    if (!pName) return nullptr;
    if (!strcasecmp(pName, "This")) {
        DataLibrary* rLibrary = DataLibrary::Fetch();
        return rLibrary ? rLibrary->GetActiveObject() : nullptr;
    }
    if (!strcasecmp(pName, "PlayerEntity")) {
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        return rLevel ? rLevel->LocatePlayerActor() : nullptr;
    }
    return static_cast<RootEntity*>(mRegistry->GetElementByName(pName));
}

RootEntity* EntityManager::GetEntityI(int pID) const
{
    for (BirchLinkedListEntry* rEntry = HeadEntry(mRegistry); rEntry; rEntry = rEntry->rNext) {
        auto* rEntity = static_cast<RootEntity*>(rEntry->rData);
        if (rEntity->GetID() == pID) return rEntity;
    }
    return nullptr;
}

RootEntity* EntityManager::GetEntityPartialS(const char* pPrefix) const
{
    return static_cast<RootEntity*>(mRegistry->GetElementByPartialName(pPrefix));
}

bool EntityManager::IsRegistered(const RootEntity* pEntity) const
{
    return pEntity && mRegistry->IsElementOnList(pEntity);
}

void EntityManager::RenamePointer(const char* pName, RootEntity* pEntity)
{
    if (!pName || !pEntity) return;
    mRegistry->RenameElementP(pEntity, pName);
}

bool EntityManager::FindEntryOf(const RootEntity* pEntity) const
{
    return pEntity && mRegistry->SetRandomPointerToThis(pEntity);
}

RootEntity* EntityManager::DetachCursorEntry(DeletionFunctionPtr& sDeleter)
{
    BirchLinkedListEntry* rEntry = mRegistry->GetRandomPointerWholeEntry();
    sDeleter = nullptr;
    if (!rEntry) return nullptr;
    sDeleter = rEntry->rDeletionFunc;
    for (BirchLinkedListEntry*& rNext : mWalkNext) {
        if (rNext == rEntry) rNext = rEntry->rNext;
    }
    return static_cast<RootEntity*>(mRegistry->LiberateRandomPointerEntry());
}

void EntityManager::RefreshWalkOrder()
{
    const uint64_t tStamp = mRegistry->GetChangeStamp();
    if (tStamp == mWalkOrderStamp) return;
    mWalkOrder.clear();
    mWalkOrderStamp = 0;
    try {
        for (BirchLinkedListEntry* rEntry = mRegistry->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            mWalkOrder.push_back({ rEntry, static_cast<RootEntity*>(rEntry->rData) });
        }
    } catch (const std::bad_alloc&) {
        // Without the kept order the walks follow the links.
        mWalkOrder.clear();
        return;
    }
    mWalkOrderStamp = tStamp;
}

void EntityManager::ForgetUnregistered()
{
    if (mActingEntity && !IsRegistered(mActingEntity)) mActingEntity = nullptr;
    if (mLastPlayerEntity && !IsRegistered(mLastPlayerEntity)) mLastPlayerEntity = nullptr;
}

void EntityManager::DropEntity(RootEntity* pEntity, DeletionFunctionPtr pDeleter)
{
    if (!pEntity) return;
    if ((pEntity == mActingEntity || pEntity == mLastPlayerEntity) && !IsRegistered(pEntity)) {
        if (pEntity == mActingEntity) mActingEntity = nullptr;
        if (pEntity == mLastPlayerEntity) mLastPlayerEntity = nullptr;
    }
    if (pDeleter == DontDeleteThis || pDeleter == PreserveThis) return;
    // Special lists hold no deleting references of their own to entities; a freed
    // entity must not stay reachable through them.
    AutoPurge(pEntity);
    // Owning lists free values given without a deleter; the registry does the same.
    const DeletionFunctionPtr tDeleter = pDeleter ? pDeleter : FreeThis;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (mCallDepth > 0 || (rLibrary && rLibrary->IsOnActiveStack(pEntity))) {
        MemoryManager::AddGarbage(pEntity, tDeleter);
        return;
    }
    tDeleter(pEntity);
}

void EntityManager::RemovePointer(const char* pName)
{
    if (!pName) return;
    for (mRegistry->SetRandomPointerToHead(); mRegistry->GetRandomPointerName();
         mRegistry->IncrementRandomPointer()) {
        if (strcmp(mRegistry->GetRandomPointerName(), pName)) continue;
        DeletionFunctionPtr tDeleter = nullptr;
        RootEntity* tEntity = DetachCursorEntry(tDeleter);
        DropEntity(tEntity, tDeleter);
        return;
    }
}

void EntityManager::RemovePointerUC(int pID)
{
    if (pID == 0) return;
    RootEntity* rEntity = GetEntityI(pID);
    if (!rEntity || !FindEntryOf(rEntity)) return;
    DeletionFunctionPtr tDeleter = nullptr;
    RootEntity* tEntity = DetachCursorEntry(tDeleter);
    DropEntity(tEntity, tDeleter);
}

void EntityManager::LiberatePointerP(RootEntity* pEntity)
{
    if (!FindEntryOf(pEntity)) return;
    DeletionFunctionPtr tDeleter = nullptr;
    RootEntity* tEntity = DetachCursorEntry(tDeleter);
    DropEntity(tEntity, DontDeleteThis);
}

void EntityManager::ClearAll()
{
    // Every entry leaves the registry before any deleter runs: a destructor that
    // reaches back into the registry finds it already in its final state.
    struct Dropped
    {
        std::string mName;
        RootEntity* rEntity;
        DeletionFunctionPtr rDeleter;
    };
    std::vector<Dropped> tDropped;
    tDropped.reserve(static_cast<size_t>(mRegistry->GetListSize()));
    mRegistry->SetRandomPointerToHead();
    while (const char* rName = mRegistry->GetRandomPointerName()) {
        std::string tName(rName);
        DeletionFunctionPtr tDeleter = nullptr;
        RootEntity* tEntity = DetachCursorEntry(tDeleter);
        tDropped.push_back({std::move(tName), tEntity, tDeleter});
        // The cursor fell back before the removed entry, which was the head.
        mRegistry->SetRandomPointerToHead();
    }
    for (const Dropped& rDropped : tDropped) {
        if (rDropped.rDeleter == PreserveThis) RegisterPointer(rDropped.mName.c_str(), rDropped.rEntity, PreserveThis);
    }
    ForgetUnregistered();
    for (const Dropped& rDropped : tDropped) {
        if (rDropped.rDeleter != PreserveThis) DropEntity(rDropped.rEntity, rDropped.rDeleter);
    }
}

BirchLinkedList* EntityManager::GetListContaining(int pType) const
{
    return GetListContaining(pType, pType);
}

BirchLinkedList* EntityManager::GetListContaining(int pLowType, int pHighType) const
{
    auto* tList = new BirchLinkedList(false);
    for (BirchLinkedListEntry* rEntry = HeadEntry(mRegistry); rEntry; rEntry = rEntry->rNext) {
        auto* rEntity = static_cast<RootEntity*>(rEntry->rData);
        const int tType = rEntity->GetType();
        if (tType >= pLowType && tType <= pHighType) tList->AddElementAsTail("X", rEntity);
    }
    return tList;
}

void EntityManager::SetCleanerScript(const char* pPath)
{
    ResetString(mCleanerScript, pPath);
}

// ---- Per tick ----

void EntityManager::Update()
{
    DebugManager::PushPrint("Debug_EntityManager", "[Entity Manager] Update Begin\n");
    DebugManager::Print("Size of list in Entity Manager %i\n", mRegistry->GetListSize());
    {
        Walk tWalk(this);
        while (RootEntity* rEntity = tWalk.Next()) {
            CallScope tCall(mCallDepth);
            rEntity->Update();
        }
    }
    PurgeDestructingEntities();
    DebugManager::PopPrint("[Entity Manager] Update Complete\n");
}

void EntityManager::PurgeDestructingEntities()
{
    // Most ticks nobody asked, and the walk is skipped. A flag raised during the walk
    // is still seen by it for entities further on, and raises the pending flag again.
    if (!RootEntity::xDestructPending) return;
    RootEntity::xDestructPending = false;
    Walk tWalk(this);
    while (RootEntity* rEntity = tWalk.Next()) {
        if (!rEntity->IsSelfDestructing()) continue;
        {
            CallScope tCall(mCallDepth);
            rEntity->RespondToSelfDestruct();
        }
        // Its response may already have taken it off the registry.
        if (!FindEntryOf(rEntity)) continue;
        DeletionFunctionPtr tDeleter = nullptr;
        RootEntity* tEntity = DetachCursorEntry(tDeleter);
        DropEntity(tEntity, tDeleter);
    }
}

void EntityManager::PostUpdate()
{
    Walk tWalk(this);
    while (RootEntity* rEntity = tWalk.Next()) {
        CallScope tCall(mCallDepth);
        rEntity->PostUpdate();
    }
}

void EntityManager::AddToRenderingList(BirchLinkedList* pList)
{
    if (!pList) return;
    Walk tWalk(this);
    while (RootEntity* rEntity = tWalk.Next()) {
        CallScope tCall(mCallDepth);
        rEntity->AddToRenderList(pList);
    }
}

void EntityManager::Reset(const char* pResetName)
{
    if (!pResetName) return;
    if (strcasecmp(pResetName, "Full Game Reset")) {
        mClearAtEndOfTick = true;
        return;
    }
    if (mHasCleaned) {
        if (mCleanerScript) {
            // The script may replace the path while it runs.
            const std::string tPath(mCleanerScript);
            if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tPath.c_str());
        }
        mPlayer->Reset(pResetName);
        ClearAll();
        mTurnCount = 0;
        mActingEntity = nullptr;
        mLastPlayerEntity = nullptr;
        free(mTurnControlScript);
        mTurnControlScript = nullptr;
        mHasCleaned = false;
        return;
    }
    mHasCleaned = true;
    if (LoadInterrupt* rLoading = LoadInterrupt::Fetch()) rLoading->Reset(274);
    // The main menu belongs to start-up's code; a full reset builds it the same way.
    ProgramFlexibleBoot();
}

// ---- Special lists ----

void EntityManager::BootSpecialLists()
{
    mSpecialLists->AddElementAsTail("Particle List", new BirchLinkedList(true), BirchLinkedList::DeleteThis);
}

void EntityManager::RegisterSpecialObject(const char* pList, const char* pName, void* pObject)
{
    RegisterSpecialObject(pList, pName, pObject, DontDeleteThis);
}

void EntityManager::RegisterSpecialObject(const char* pList, const char* pName, void* pObject,
                                          DeletionFunctionPtr pDeleter)
{
    if (!pList || !pName || !pObject || !pDeleter) return;
    BirchLinkedList* rSubList = GetSpecialList(pList);
    if (!rSubList) {
        DebugManager::ForcePrint("EM::RegisterSpecialObject:  Error, no sub-list %s\n", pList);
        return;
    }
    rSubList->AddElementAsTail(pName, pObject, pDeleter);
}

BirchLinkedList* EntityManager::GetSpecialList(const char* pName) const
{
    return static_cast<BirchLinkedList*>(mSpecialLists->GetElementByName(pName));
}

void EntityManager::AutoPurge(void* pObject)
{
    if (!pObject) return;
    for (BirchLinkedListEntry* rEntry = HeadEntry(mSpecialLists); rEntry; rEntry = rEntry->rNext) {
        auto* rSubList = static_cast<BirchLinkedList*>(rEntry->rData);
        while (rSubList->SetRandomPointerToThis(pObject)) rSubList->LiberateRandomPointerEntry();
    }
}

void EntityManager::ClearSpecialLists()
{
    mSpecialLists->ClearList();
    BootSpecialLists();
}

void EntityManager::DebugSpecialLists() const
{
    for (BirchLinkedListEntry* rEntry = HeadEntry(mSpecialLists); rEntry; rEntry = rEntry->rNext) {
        DebugManager::ForcePrint("Special list %s has %d contents\n", rEntry->rName,
                                 static_cast<BirchLinkedList*>(rEntry->rData)->GetListSize());
    }
}

// ---- Turns ----

void EntityManager::SetTurnControlScript(const char* pPath)
{
    ResetString(mTurnControlScript, pPath);
}

RootEntity* EntityManager::GetLastPlayerEntity()
{
    if (mLastPlayerEntity) return mLastPlayerEntity;
    for (BirchLinkedListEntry* rEntry = HeadEntry(mRegistry); rEntry; rEntry = rEntry->rNext) {
        auto* rEntity = static_cast<RootEntity*>(rEntry->rData);
        if (rEntity->IsOfType(Actor::cxTypeCode) && static_cast<Actor*>(rEntity)->IsPlayerControlled()) {
            mLastPlayerEntity = rEntity;
            return rEntity;
        }
    }
    return nullptr;
}

namespace {

// Whether the room-graph level, when one is active, holds the turn change back.
bool RoomHoldsTurns()
{
    MirefellLevel* rRoom = MirefellLevel::Fetch();
    return rRoom && (rRoom->IsWaitingOnKeypress() || rRoom->IsBlockingTurnChange());
}

} // namespace

void EntityManager::UpdateTurns()
{
    if (mRegistry->GetListSize() < 1 || !mTurnControlScript) return;
    if (RoomHoldsTurns()) return;
    VisualLevel* rVisual = VisualLevel::Fetch();
    if (rVisual && rVisual->IsMoving()) return;

    // Every tick walks from the head: actors that finished earlier in this turn are
    // asked again and passed as soon as they answer that they are done.
    mActingEntity = nullptr;
    bool tReachedEnd = true;
    {
        Walk tWalk(this);
        while (RootEntity* rEntity = tWalk.Next()) {
            if (rEntity->GetType() != Actor::cxTypeCode || rEntity->IsSelfDestructing()) continue;
            mActingEntity = rEntity;
            bool tDone = false;
            // An actor that finished on an earlier tick of this turn is passed without
            // touching the instruction: it may already hold the input of a later actor.
            const bool tDoneBefore = rEntity->HasHandledTurn();
            {
                CallScope tCall(mCallDepth);
                rEntity->HandleTurnUpdate();
                // An actor removed during its own turn has lost its place; it is not asked.
                if (mActingEntity != rEntity) continue;
                tDone = rEntity->HasHandledTurn();
            }
            if (mActingEntity != rEntity) continue;
            if (!tDone) {
                tReachedEnd = false;
                break;
            }
            if (!tDoneBefore) Actor::xInstruction = -1;
            mActingEntity = nullptr;
            if (RoomHoldsTurns()) {
                tReachedEnd = false;
                break;
            }
        }
    }
    if (tReachedEnd) NewTurn();
    if (mActingEntity && mActingEntity->IsOfType(Actor::cxTypeCode) &&
        static_cast<Actor*>(mActingEntity)->IsPlayerControlled()) {
        mLastPlayerEntity = mActingEntity;
    }
}

void EntityManager::NewTurn()
{
    mTurnCount++;
    DebugManager::PushPrint(false, "==Ending Turn==\n");
    MirefellLevel::xNextLineHasBreak = true;
    {
        Walk tWalk(this);
        while (RootEntity* rEntity = tWalk.Next()) {
            CallScope tCall(mCallDepth);
            rEntity->HandleEndOfTurn();
        }
    }
    if (MirefellLevel* rRoom = MirefellLevel::Fetch()) rRoom->HandleNewTurn();
    if (mTurnControlScript) {
        // The script may replace the path while it runs.
        const std::string tPath(mTurnControlScript);
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tPath.c_str());
    }
    DebugManager::PopPrint("==Turn ended successfully==\n");
}
