// Entity manager.
#include "world/EntityManager.h"

#include "core/base/BirchLinkedList.h"
#include "boot/Startup.h"
#include "core/base/Global.h"
#include "present/ui/LoadInterrupt.h"
#include "world/VuduriVovo.h"

#include <cstring>
#include <strings.h>

// Owns the player controller and a list of named lists: both are made here, deleted in the
// destructor, and reached through the manager held in the global record. BootSpecialLists has to
// run before GetSpecialList can find "Particle List".
EntityManager::EntityManager()
    : mPlayer(new VuduriVovo()), mSpecialLists(new BirchLinkedList(true))
{
}

EntityManager::~EntityManager()
{
    delete mPlayer;
    delete mSpecialLists;
}

EntityManager* EntityManager::Fetch()
{
    return Global::Shared()->gEntityManager;
}

void EntityManager::Update()
{
}

void EntityManager::PostUpdate()
{
}

void EntityManager::UpdateTurns()
{
}

void EntityManager::BootSpecialLists()
{
    // DeleteThis goes in with the entry, so the outer list owns the inner one and callers of
    // GetSpecialList must not delete what they get.
    mSpecialLists->AddElement("Particle List", new BirchLinkedList(true), BirchLinkedList::DeleteThis);
}

BirchLinkedList* EntityManager::GetSpecialList(const char* pName) const
{
    // The cast relies on each entry being a BirchLinkedList, so nothing else may be added to
    // mSpecialLists.
    return static_cast<BirchLinkedList*>(mSpecialLists->GetElementByName(pName));
}

void EntityManager::ClearAll()
{
}

void EntityManager::AddToRenderingList(BirchLinkedList*)
{
}

void EntityManager::Reset(const char* pResetName)
{
    if (!pResetName) return;
    if (strcasecmp(pResetName, "Full Game Reset")) {
        mClearAtEndOfTick = true;
        return;
    }
    if (mHasCleaned) {
        ClearAll();
        mHasCleaned = false;
        return;
    }
    mHasCleaned = true;
    if (LoadInterrupt* rLoading = LoadInterrupt::Fetch()) rLoading->Reset(274);
    ProgramFlexibleBoot();
}

void EntityManager::HookToLuaState(lua_State*)
{
}
