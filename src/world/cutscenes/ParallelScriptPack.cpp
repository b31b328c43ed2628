// The parallel script record.
#include "world/cutscenes/ParallelScriptPack.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"

#include <cstdlib>

// Creates and destroys the plain record behind a parallel script: Create takes raw memory, so
// Initialize has to set both fields, and DeleteThis releases what they hold before the record
// itself.
void ParallelScriptPack::Initialize()
{
    mScriptPath = nullptr;
    mEventQueue = new BirchLinkedList(true);
}

ParallelScriptPack* ParallelScriptPack::Create()
{
    KEST_MEMORY_HERE();
    auto* tPack = static_cast<ParallelScriptPack*>(kestmemoryalloc(sizeof(ParallelScriptPack)));
    if (!tPack) return nullptr;
    tPack->Initialize();
    return tPack;
}

void ParallelScriptPack::DeleteThis(void* pPack)
{
    auto* rPack = static_cast<ParallelScriptPack*>(pPack);
    if (!rPack) return;
    free(rPack->mScriptPath);
    delete rPack->mEventQueue;
    // No constructor ran on this memory, so it is freed rather than deleted.
    free(rPack);
}
