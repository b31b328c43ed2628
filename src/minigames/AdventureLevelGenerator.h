// The procedural dungeon-floor generator: a level the generator script makes active.
// So far its stages do nothing and its export is an empty adventure level.
#pragma once
#include "world/maps/RootLevel.h"

class AdventureLevel;
struct lua_State;

class AdventureLevelGenerator : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2010;
    // The seed of the last generated floor.
    static int xLastSeed;

    AdventureLevelGenerator();

    void GenerateSizes();
    void GenerateBaseLayout();
    void GenerateTunnels();
    void PlaceExits();
    void PlaceTreasure();
    void PlaceEnemies();
    void BuildTextures();
    // A new level owned by the caller.
    AdventureLevel* ExportToAdventureLevel();

    static void HookToLuaState(lua_State* pLuaState);
};
