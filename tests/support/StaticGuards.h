// Guards for class-wide owned values that a test may fill: an owning list or an owned
// string is emptied for the test, freed with whatever the test left, and put back.
#pragma once
#include "core/base/BirchLinkedList.h"

#include <cstdlib>

namespace ktest {

// A class-wide owning list emptied for the test and deleted with whatever the test
// left in it; the program's list comes back afterwards.
class StaticListGuard
{
public:
    explicit StaticListGuard(BirchLinkedList*& pList) : mList(pList), mSaved(pList) { mList = nullptr; }
    ~StaticListGuard()
    {
        delete mList;
        mList = mSaved;
    }
    StaticListGuard(const StaticListGuard&) = delete;
    StaticListGuard& operator=(const StaticListGuard&) = delete;

private:
    BirchLinkedList*& mList;
    BirchLinkedList* mSaved;
};

// An owned static string cleared for the test; freed and put back afterwards.
class StaticStringGuard
{
public:
    explicit StaticStringGuard(char*& pTarget) : mTarget(pTarget), mSaved(pTarget) { mTarget = nullptr; }
    ~StaticStringGuard()
    {
        free(mTarget);
        mTarget = mSaved;
    }
    StaticStringGuard(const StaticStringGuard&) = delete;
    StaticStringGuard& operator=(const StaticStringGuard&) = delete;

private:
    char*& mTarget;
    char* mSaved;
};

} // namespace ktest
