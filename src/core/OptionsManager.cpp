// Options manager.
#include "core/OptionsManager.h"

#include "core/Global.h"

// Fetches the manager pointer held in the global record, without creating one.
OptionsManager* OptionsManager::Fetch()
{
    return Global::Shared()->gOptionsManager;
}

bool OptionsManager::GetOptionB(const char*)
{
    return false;
}
