// Transition manager.
#include "present/transitions/TransitionManager.h"

#include "core/base/Global.h"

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
