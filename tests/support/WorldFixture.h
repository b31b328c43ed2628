// Helpers for the world runtime's tests: a deletion queue of the test's own that can
// be emptied on demand, and a fixture with a Lua manager, data library, entity
// manager and map manager installed in the global record (all put back afterwards).
#pragma once
#include "core/base/BirchLinkedList.h"
#include "support/DestroyedEnemiesGuard.h"
#include "core/base/Global.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "roomgraph/level/MirefellLevel.h"
#include "support/LuaFixture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "world/entities/EntityManager.h"
#include "world/entities/RootEntity.h"
#include "world/maps/MapManager.h"

namespace ktest {

// A fresh deletion queue; whatever is still queued when the scope ends is deleted.
class GarbageScope
{
public:
    GarbageScope() = default;
    ~GarbageScope() { delete MemoryManager::xGarbageList; }
    GarbageScope(const GarbageScope&) = delete;
    GarbageScope& operator=(const GarbageScope&) = delete;

    int Queued() const { return MemoryManager::GetGarbageObjectsTotal(); }
    // Runs the deleter of everything queued so far.
    void Flush() { MemoryManager::xGarbageList->ClearList(); }

private:
    ValueGuard<BirchLinkedList*> mList{MemoryManager::xGarbageList, new BirchLinkedList(true)};
    ValueGuard<int> mTimer{MemoryManager::xGarbageTimer, 0};
};

class WorldTest : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        Global* tGlobal = Global::Shared();
        mLibrary = new DataLibrary();
        tGlobal->gDataLibrary = mLibrary;
        mEntities = new EntityManager();
        tGlobal->gEntityManager = mEntities;
        mMaps = new MapManager();
        tGlobal->gMapManager = mMaps;
        RootObject::HookToLuaState(L());
        RootEntity::HookToLuaState(L());
        DataLibrary::HookToLuaState(L());
        EntityManager::HookToLuaState(L());
        MapManager::HookToLuaState(L());
    }
    void TearDown() override
    {
        Global* tGlobal = Global::Shared();
        tGlobal->gMapManager = nullptr;
        delete mMaps;
        tGlobal->gEntityManager = nullptr;
        delete mEntities;
        tGlobal->gDataLibrary = nullptr;
        delete mLibrary;
        mGarbage.Flush();
        LuaTest::TearDown();
    }

    ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ValueGuard<EntityManager*> mEntitiesGuard{Global::Shared()->gEntityManager};
    ValueGuard<MapManager*> mMapsGuard{Global::Shared()->gMapManager};
    ValueGuard<bool> mDestructGuard{RootEntity::xDestructPending, false};
    // A new turn marks the room-graph console's next line.
    ValueGuard<bool> mLineBreakGuard{MirefellLevel::xNextLineHasBreak};
    // Lookups of bad path variables append to "ErrorLog.txt" in the working folder.
    TempDir mWorkDir;
    WorkingDirGuard mWorkDirGuard{mWorkDir.Path()};
    GarbageScope mGarbage;
    DestroyedEnemiesGuard mDestroyedEnemies;
    DataLibrary* mLibrary = nullptr;
    EntityManager* mEntities = nullptr;
    MapManager* mMaps = nullptr;
};

} // namespace ktest
