// Dialogue box.
#include "menus/WorldDialogue.h"

#include "world/MapManager.h"

WorldDialogue::WorldDialogue() = default;
WorldDialogue::~WorldDialogue() = default;

WorldDialogue* WorldDialogue::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    return rMaps ? rMaps->GetWorldDialogue() : nullptr;
}
