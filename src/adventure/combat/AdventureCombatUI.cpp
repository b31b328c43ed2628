// Combat screen.
#include "adventure/combat/AdventureCombatUI.h"

#include "world/MapManager.h"

AdventureCombatUI::AdventureCombatUI() = default;
AdventureCombatUI::~AdventureCombatUI() = default;

AdventureCombatUI* AdventureCombatUI::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    return rMaps ? rMaps->GetAdventureCombatUI() : nullptr;
}
