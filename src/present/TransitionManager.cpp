// Transition manager.
#include "present/TransitionManager.h"

#include "core/Global.h"

// Hands callers the transition manager kept in the global record, so they need not hold a pointer
// of their own.
TransitionManager::TransitionManager() = default;
TransitionManager::~TransitionManager() = default;

TransitionManager* TransitionManager::Fetch()
{
    return Global::Shared()->gTransitionManager;
}

void TransitionManager::Update()
{
}

void TransitionManager::Render()
{
}

void TransitionManager::HookToLuaState(lua_State*)
{
}
