// The combat screen: so far its construction and the one-screen lookup; the party
// and its save blocks are in AdventureCombatUIParty.cpp and AdventureCombatUISave.cpp.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/field/AdventureLevel.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"
#include "world/maps/MapManager.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

bool AdventureCombatUI::xAreIconsValid = false;
char* AdventureCombatUI::xCutsceneFolderPath = nullptr;

AdventureCombatUI::AdventureCombatUI()
{
    if (!xCutsceneFolderPath) ResetString(xCutsceneFolderPath, "Chapter1Scenes");
}

AdventureCombatUI::~AdventureCombatUI()
{
    free(mDefaultMusic);
    free(mMusicOverride);
    free(mVictoryScript);
    free(mDefeatScript);
}

AdventureCombatUI* AdventureCombatUI::Fetch()
{
    MapManager* tMapManager = MapManager::Fetch();
    return tMapManager ? tMapManager->GetAdventureCombatUI() : nullptr;
}
