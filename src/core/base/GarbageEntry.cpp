// Deletion-queue records.
#include "core/base/GarbageEntry.h"

#include <cstdlib>

// Runs a queued object's deleter at most once, by clearing both pointers afterwards, and releases
// the record itself with free.
void GarbageEntry::DeleteObject()
{
    if (rDeleter && rObject) rDeleter(rObject);
    rDeleter = nullptr;
    rObject = nullptr;
}

void GarbageEntry::DeleteThis(void* pEntry)
{
    if (!pEntry) return;
    GarbageEntry* tEntry = static_cast<GarbageEntry*>(pEntry);
    tEntry->DeleteObject();
    free(tEntry);
}
