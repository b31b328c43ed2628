// The procedural dungeon-floor generator; its stages are empty so far.
#include "minigames/AdventureLevelGenerator.h"

#include "adventure/field/AdventureLevel.h"

// Gives scripts a level type whose build stages can be called in any order without effect.
int AdventureLevelGenerator::xLastSeed = 0;

AdventureLevelGenerator::AdventureLevelGenerator()
{
    mType = cxTypeCode;
}

void AdventureLevelGenerator::GenerateSizes() {}
void AdventureLevelGenerator::GenerateBaseLayout() {}
void AdventureLevelGenerator::GenerateTunnels() {}
void AdventureLevelGenerator::PlaceExits() {}
void AdventureLevelGenerator::PlaceTreasure() {}
void AdventureLevelGenerator::PlaceEnemies() {}
void AdventureLevelGenerator::BuildTextures() {}

AdventureLevel* AdventureLevelGenerator::ExportToAdventureLevel()
{
    // Nothing of the generator goes into the level, so two calls give two separate and equally
    // bare levels.
    return new AdventureLevel();
}
