// Gives a test an empty deletion queue with its timer at 0 and puts the program's
// queue back afterwards; whatever the test left queued is deleted with its deleter.
#pragma once
#include "core/base/BirchLinkedList.h"
#include "core/base/MemoryManager.h"
#include "support/ValueGuard.h"

namespace ktest {

class DeletionQueueGuard
{
public:
    DeletionQueueGuard() = default;
    // Runs before the members put the old queue back.
    ~DeletionQueueGuard() { delete MemoryManager::xGarbageList; }
    DeletionQueueGuard(const DeletionQueueGuard&) = delete;
    DeletionQueueGuard& operator=(const DeletionQueueGuard&) = delete;

private:
    ValueGuard<BirchLinkedList*> mList{MemoryManager::xGarbageList, new BirchLinkedList(true)};
    ValueGuard<int> mTimer{MemoryManager::xGarbageTimer, 0};
    ValueGuard<bool> mFlush{MemoryManager::xIsFlaggedForFlush, false};
};

} // namespace ktest
