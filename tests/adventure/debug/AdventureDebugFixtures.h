// Shared pieces of the debug-menu tests: the static lists of the menu and the build
// list set aside for one test and put back afterwards.
#pragma once
#include "adventure/debug/AdventureDebug.h"
#include "adventure/debug/BuildPackage.h"
#include "core/base/BirchLinkedList.h"
#include "support/ValueGuard.h"

namespace ktest {

class DebugListsGuard
{
public:
    DebugListsGuard() = default;
    ~DebugListsGuard()
    {
        AdventureDebug::ClearStaticLists();
        BuildPackage::ClearBuildList();
    }
    DebugListsGuard(const DebugListsGuard&) = delete;
    DebugListsGuard& operator=(const DebugListsGuard&) = delete;

private:
    ValueGuard<int> mWarpTotal{AdventureDebug::xWarpDestinationsTotal, 0};
    ValueGuard<char**> mWarps{AdventureDebug::xWarpDestinations, nullptr};
    ValueGuard<int> mScenesTotal{AdventureDebug::xScenesTotal, 0};
    ValueGuard<char**> mScenes{AdventureDebug::xSceneListing, nullptr};
    ValueGuard<int> mFormsTotal{AdventureDebug::xFormsTotal, 0};
    ValueGuard<char**> mForms{AdventureDebug::xFormListing, nullptr};
    ValueGuard<BirchLinkedList*> mHunterPaths{AdventureDebug::xmScriptHunterPathsList, nullptr};
    ValueGuard<bool> mCamouflage{AdventureDebug::xCamouflageMode, false};
    ValueGuard<BirchLinkedList*> mBuildList{BuildPackage::xBuildList, nullptr};
};

} // namespace ktest
