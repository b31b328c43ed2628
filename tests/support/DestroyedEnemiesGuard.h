// Gives a test its own empty list of destroyed field enemies and puts the earlier
// list back afterwards, freeing whatever the test collected.
#pragma once
#include "adventure/field/AdventureLevel.h"

namespace ktest {

class DestroyedEnemiesGuard
{
public:
    DestroyedEnemiesGuard() : mSaved(AdventureLevel::xDestroyedEnemiesList) { AdventureLevel::xDestroyedEnemiesList = nullptr; }
    ~DestroyedEnemiesGuard()
    {
        AdventureLevel::ResetDestroyedEnemiesList();
        AdventureLevel::xDestroyedEnemiesList = mSaved;
    }
    DestroyedEnemiesGuard(const DestroyedEnemiesGuard&) = delete;
    DestroyedEnemiesGuard& operator=(const DestroyedEnemiesGuard&) = delete;

private:
    BirchLinkedList* mSaved;
};

} // namespace ktest
