// Cutscene manager.
#include "world/cutscenes/CutsceneManager.h"

#include "core/base/Global.h"

CutsceneManager::CutsceneManager() = default;
CutsceneManager::~CutsceneManager() = default;

CutsceneManager* CutsceneManager::Fetch()
{
    return Global::Shared()->gCutsceneManager;
}

void CutsceneManager::DropListAtEndOfTick()
{
}

void CutsceneManager::HookToLuaState(lua_State*)
{
}
