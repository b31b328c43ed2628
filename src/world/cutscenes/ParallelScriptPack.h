// One parallel script of the cutscene manager: its script path and its own event
// queue; the script runs again whenever the queue is empty.
#pragma once

class BirchLinkedList;

struct ParallelScriptPack
{
    char* mScriptPath;
    BirchLinkedList* mEventQueue;

    void Initialize();
    // Frees the path, the queue with its events, and the record.
    static void DeleteThis(void* pPack);
    // A new record from the tracked allocator, initialised; null when none could be made.
    static ParallelScriptPack* Create();
};
