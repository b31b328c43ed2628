// The deferred deletion queue: objects that code further up the stack may still be
// using are handed over with their deleter and freed at a periodic check at the
// end of a logic tick, once they have aged enough.
#pragma once

class BirchLinkedList;
typedef void (*DeletionFunctionPtr)(void*);

class MemoryManager
{
public:
    static BirchLinkedList* xGarbageList;
    static int xGarbageTimer;
    static int xGarbageCheckTicks;
    static int xMaxTicksBeforeDeletion;
    static int xMaxEntriesBeforeAutoPurge;
    static bool xIsFlaggedForFlush;

    static void AddGarbage(void* pObject, DeletionFunctionPtr pDeleter);
    static void AddGarbage(void* pObject, DeletionFunctionPtr pDeleter, bool pNeverAges);

    // Called once at the very end of every logic tick.
    static void Tick();
    static void ManualFlush();
    static void DumpAllMemory();
    static int GetGarbageObjectsTotal();
};
