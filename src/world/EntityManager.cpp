// Entity manager.
#include "world/EntityManager.h"

#include "core/BirchLinkedList.h"
#include "core/Global.h"
#include "world/VuduriVovo.h"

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
    mSpecialLists->AddElement("Particle List", new BirchLinkedList(true), BirchLinkedList::DeleteThis);
}

BirchLinkedList* EntityManager::GetSpecialList(const char* pName) const
{
    return static_cast<BirchLinkedList*>(mSpecialLists->GetElementByName(pName));
}

void EntityManager::ClearAll()
{
}

void EntityManager::HookToLuaState(lua_State*)
{
}
