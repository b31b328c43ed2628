// One object waiting in the deletion queue, with its deleter and the queue's tick
// count when it arrived (-1: it never ages).
#pragma once

typedef void (*DeletionFunctionPtr)(void*);

struct GarbageEntry
{
    void* rObject;
    DeletionFunctionPtr rDeleter;
    int rArrivalTick;

    // Runs the deleter once; a second call finds nothing to do.
    void DeleteObject();
    // The queue's deleter: deletes the object, then frees the record.
    static void DeleteThis(void* pEntry);
};
