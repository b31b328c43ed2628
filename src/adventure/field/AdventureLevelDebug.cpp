// The adventure level's developer hooks that the debug menu calls: warps, cutscenes,
// field-enemy wipes and respawns, and the script fade it clears the screen with.
#include "adventure/field/AdventureLevel.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"

#include <cstdio>
#include <cstdlib>

void AdventureLevel::Debug_TransitionTo(const char* pMapName)
{
    if (!pMapName) return;
    SetTransitionDestination(pMapName, "PlayerStart");
}

void AdventureLevel::Debug_FireCutscene(const char* pName)
{
    if (!pName || !AdventureCombatUI::xCutsceneFolderPath) return;
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return;
    char* tPath = InitializeString("%s/%s/%s/Debug_Startup.lua", DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath"),
                                   AdventureCombatUI::xCutsceneFolderPath, pName);
    if (tPath) rLua->ExecuteLuaFile(tPath);
    free(tPath);
}

void AdventureLevel::Debug_RespawnFieldEnemies()
{
    WipeDestroyedEnemies();
    SpawnEnemies();
}

