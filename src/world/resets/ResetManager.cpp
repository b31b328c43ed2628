// Reset manager: the registry of reset packs.
#include "world/resets/ResetManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/base/IResettable.h"

#include <cstdlib>

// Keeps named packs of object pointers and calls their members on request. A pack is allocated
// with a fixed number of slots, filled index by index and then issued by name as often as needed.
// The list frees the packs through DeleteResetList but not the objects in them, so an object that
// goes away earlier must have its slot set to null before the next issue.
ResetManager::ResetManager() : mResetList(new BirchLinkedList(true))
{
}

ResetManager::~ResetManager()
{
    delete mResetList;
}

ResetManager* ResetManager::Fetch()
{
    return Global::Shared()->gResetManager;
}

ResetPack* ResetManager::AllocateReset(const char* pName, int pCount)
{
    if (!pName || pCount < 1) return nullptr;
    // A taken name is refused, so the existing pack keeps its slots.
    if (mResetList->GetElementByName(pName)) {
        DebugManager::ForcePrint("ResetManager: Error, reset pack %s already exists.\n", pName);
        return nullptr;
    }
    KEST_MEMORY_HERE();
    ResetPack* tPack = static_cast<ResetPack*>(kestmemoryalloc(sizeof(ResetPack)));
    if (!tPack) return nullptr;
    KEST_MEMORY_HERE();
    tPack->rMembers = static_cast<IResettable**>(kestmemoryalloc(sizeof(IResettable*) * pCount));
    if (!tPack->rMembers) {
        free(tPack);
        return nullptr;
    }
    tPack->mSlots = pCount;
    // IssueReset calls whatever is not null, so unfilled slots must be null from the start.
    for (int i = 0; i < pCount; i++) tPack->rMembers[i] = nullptr;
    if (!mResetList->AddElementAsTail(pName, tPack, DeleteResetList)) {
        // The list did not take the pack, so it is still owned here.
        DeleteResetList(tPack);
        return nullptr;
    }
    return tPack;
}

void ResetManager::SetResetIndex(const char* pName, int pIndex, IResettable* pObject)
{
    if (!pName || pIndex < 0) return;
    ResetPack* rPack = static_cast<ResetPack*>(mResetList->GetElementByName(pName));
    if (!rPack) {
        DebugManager::ForcePrint("ResetManager: Error, no reset pack named %s in SetResetIndex().\n", pName);
        return;
    }
    // With 3 slots, indexes 0 to 2 are stored and 3 is dropped without a message.
    if (pIndex >= rPack->mSlots) return;
    rPack->rMembers[pIndex] = pObject;
}

void ResetManager::IssueReset(const char* pName)
{
    if (!pName) return;
    ResetPack* rPack = static_cast<ResetPack*>(mResetList->GetElementByName(pName));
    if (!rPack) {
        DebugManager::ForcePrint("ResetManager: Error, no reset pack named %s\n", pName);
        return;
    }
    for (int i = 0; i < rPack->mSlots; i++) {
        // The name goes along so that an object can act differently per reset, as the player does
        // for "Full Game Reset".
        if (rPack->rMembers[i]) rPack->rMembers[i]->Reset(pName);
    }
}

void ResetManager::DeleteResetList(void* pPack)
{
    ResetPack* rPack = static_cast<ResetPack*>(pPack);
    if (!rPack) return;
    free(rPack->rMembers);
    free(rPack);
}
