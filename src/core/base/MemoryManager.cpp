// Deferred deletion queue.
#include "core/base/MemoryManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/GarbageEntry.h"

#include <cstdlib>

// Holds objects handed over for deletion and frees them later, in batches. AddGarbage stamps each
// record with xGarbageTimer, and Tick advances that same counter and subtracts the stamp from it
// to get an age. The age is looked at only on ticks where the counter is a multiple of
// xGarbageCheckTicks.
BirchLinkedList* MemoryManager::xGarbageList = new BirchLinkedList(true);
int MemoryManager::xGarbageTimer = 0;
int MemoryManager::xGarbageCheckTicks = 7200;
int MemoryManager::xMaxTicksBeforeDeletion = 60;
int MemoryManager::xMaxEntriesBeforeAutoPurge = 10000;
bool MemoryManager::xIsFlaggedForFlush = false;

void MemoryManager::AddGarbage(void* pObject, DeletionFunctionPtr pDeleter)
{
    AddGarbage(pObject, pDeleter, false);
}

void MemoryManager::AddGarbage(void* pObject, DeletionFunctionPtr pDeleter, bool pNeverAges)
{
    if (!pDeleter || pDeleter == DontDeleteThis) {
        DebugManager::ForcePrint("Memory::AddGarbage: Error, attempted to pass illegal deletion function %p\n",
                                 reinterpret_cast<void*>(pDeleter));
        return;
    }
    if (!pObject) return;

    KEST_MEMORY_HERE();
    auto* tEntry = static_cast<GarbageEntry*>(kestmemoryalloc(sizeof(GarbageEntry)));
    if (!tEntry) return;
    tEntry->rObject = pObject;
    tEntry->rDeleter = pDeleter;
    // The stamp -1 is reserved for entries that the age check in Tick must skip.
    tEntry->rArrivalTick = pNeverAges ? -1 : xGarbageTimer;
    if (!xGarbageList->AddElementAsTail("X", tEntry, GarbageEntry::DeleteThis)) free(tEntry);
}

void MemoryManager::Tick()
{
    if (xIsFlaggedForFlush) {
        xIsFlaggedForFlush = false;
        DumpAllMemory();
        return;
    }
    if (xMaxEntriesBeforeAutoPurge > 0 && xGarbageList->GetListSize() > xMaxEntriesBeforeAutoPurge) {
        DumpAllMemory();
        return;
    }
    if (xMaxTicksBeforeDeletion <= 0) return;

    xGarbageTimer++;
    if (xGarbageCheckTicks <= 0 || xGarbageTimer % xGarbageCheckTicks != 0) return;

    // The cursor falls back to the entry before a removed one, so the next
    // increment reaches the entry that followed it.
    auto* tEntry = static_cast<GarbageEntry*>(xGarbageList->SetToHeadAndReturn());
    while (tEntry) {
        // With the starting values, an object stamped 7140 is 60 ticks old at check 7200 and goes;
        // one stamped 7150 is only 50 and waits until 14400.
        if (tEntry->rArrivalTick != -1 && xGarbageTimer - tEntry->rArrivalTick >= xMaxTicksBeforeDeletion) {
            // Clears the record's pointers, so GarbageEntry::DeleteThis, which the list holds as
            // this entry's deleter, cannot run the object's deleter a second time.
            tEntry->DeleteObject();
            xGarbageList->RemoveRandomPointerEntry();
        }
        tEntry = static_cast<GarbageEntry*>(xGarbageList->IncrementAndGetRandomPointerEntry());
    }
}

void MemoryManager::ManualFlush()
{
    xIsFlaggedForFlush = true;
}

void MemoryManager::DumpAllMemory()
{
}

int MemoryManager::GetGarbageObjectsTotal()
{
    return xGarbageList->GetListSize();
}
