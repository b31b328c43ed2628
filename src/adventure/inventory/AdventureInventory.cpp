// Party inventory.
#include "adventure/inventory/AdventureInventory.h"

#include "world/MapManager.h"

AdventureInventory::AdventureInventory() = default;
AdventureInventory::~AdventureInventory() = default;

AdventureInventory* AdventureInventory::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    return rMaps ? rMaps->GetAdventureInventory() : nullptr;
}
