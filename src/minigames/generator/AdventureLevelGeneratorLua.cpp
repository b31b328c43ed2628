// Script functions of AdventureLevelGenerator: creating one as the active level,
// giving it its texture layout, and reading the placements of the latest floor.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "world/maps/MapManager.h"

namespace {

// Connects the generator to scripts through three Lua functions: one creates a level, one sets its
// properties and one reads placements back. A set call finds the active generator and hands it to
// the property table, which picks a setter by name, so a generator has to be the active level
// before any property can be set. A get call needs no generator, because the getters read the
// static record and the last seed. Script arguments count from 1, with the property name first, so
// the values of a property begin at argument 2.
AdventureLevelGenerator* Subject(void* pSubject)
{
    return static_cast<AdventureLevelGenerator*>(pSubject);
}

// Returns null when there is no map manager, no active level or an active level of another type.
// The type code has to be compared before the cast, since static_cast checks nothing at run time
// and would turn any other level into a bad pointer.
AdventureLevelGenerator* ActiveGenerator()
{
    MapManager* rMaps = MapManager::Fetch();
    RootLevel* rActive = rMaps ? rMaps->GetActiveLevel() : nullptr;
    if (!rActive || !rActive->IsOfType(AdventureLevelGenerator::cxTypeCode)) return nullptr;
    return static_cast<AdventureLevelGenerator*>(rActive);
}

// The returned 2 tells Lua how many of the pushed values are results. pA goes on first, so a
// script writing "x, y = ..." gets pA in x.
int Push2(lua_State* L, int pA, int pB)
{
    lua_pushinteger(L, pA);
    lua_pushinteger(L, pB);
    return 2;
}

// --- AdlevGenerator_Create ---

int Hook_AdlevGenerator_Create(lua_State*)
{
    // The level is allocated inside the check, so nothing is created when there is no manager to
    // take it. No pointer is kept here; later calls find the level again through ActiveGenerator.
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->ReceiveLevel(new AdventureLevelGenerator());
    return 0;
}

// --- AdlevGenerator_SetProperty ---

int Set_TexturePath(lua_State* L, void* p)
{
    Subject(p)->SetTextureMap(LuaArgString(L, 2));
    return 0;
}

int Set_PatternTL(lua_State* L, void* p)
{
    // Both values are read as whole numbers and then widened to float, unlike the other position
    // setters, which read floats directly.
    Subject(p)->SetPatternPosition(static_cast<float>(LuaArgInt(L, 2)), static_cast<float>(LuaArgInt(L, 3)));
    return 0;
}

int Set_FloorsTotal(lua_State* L, void* p)
{
    Subject(p)->AllocateFloors(LuaArgInt(L, 2));
    return 0;
}

int Set_FloorPosition(lua_State* L, void* p)
{
    // The floor index is passed on as the script gave it, with no shift between counting from 0
    // and counting from 1.
    Subject(p)->SetFloorUV(LuaArgInt(L, 2), LuaArgFloat(L, 3), LuaArgFloat(L, 4));
    return 0;
}

int Set_WallGrid(lua_State* L, void* p)
{
    // Row by row from the top: north-west, north, north-east, west, centre, east,
    // south-west, south, south-east; the pattern is indexed [dx + 1][dy + 1].
    bool tPattern[3][3] = {};
    // k % 3 is the column and k / 3 the row. For k = 5, argument 7, this fills tPattern[2][1], the
    // east cell with dx = 1 and dy = 0. Only a value of exactly 1 sets a cell; every other number
    // leaves it false. The nine cells take arguments 2 to 10, so the three whole numbers start at
    // 11.
    for (int k = 0; k < 9; k++) tPattern[k % 3][k / 3] = LuaArgFloat(L, 2 + k) == 1.0f;
    Subject(p)->SetWallGridProperties(tPattern, LuaArgInt(L, 11), LuaArgInt(L, 12), LuaArgInt(L, 13));
    return 0;
}

int Set_BlackoutPos(lua_State* L, void* p)
{
    Subject(p)->SetBlackoutPosition(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
    return 0;
}

int Set_LadderPos(lua_State* L, void* p)
{
    Subject(p)->SetLadderPosition(LuaArgFloat(L, 2), LuaArgFloat(L, 3), LuaArgFloat(L, 4), LuaArgFloat(L, 5));
    return 0;
}

int Set_CliffPos(lua_State* L, void* p)
{
    Subject(p)->SetCliffPosition(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
    return 0;
}

int Set_FloorEdgePos(lua_State* L, void* p)
{
    Subject(p)->SetFloorEdgingPosition(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
    return 0;
}

int Set_TreasurePos(lua_State* L, void* p)
{
    Subject(p)->SetTreasurePosition(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
    return 0;
}

int Set_EnemyPos(lua_State* L, void* p)
{
    Subject(p)->SetEnemyUV(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
    return 0;
}

// A floor built again from the seed it was first built from is that floor once more; 0
// leaves the seed to be drawn when the generator runs.
int Set_Seed(lua_State* L, void* p)
{
    Subject(p)->SetSeed(LuaArgInt(L, 2));
    return 0;
}

// The table is built on the first call and reused afterwards. The number in each entry is the
// highest argument its setter reads, counting the property name: "Ladder Pos" reads arguments 2 to
// 5 and so has 5. A setter that reads more or fewer arguments needs its number changed too.
const LuaPropertyTable& SetTable()
{
    static const LuaPropertyTable xTable("AdlevGenerator_SetProperty", {
                                                                           { "Texture Path", 2, Set_TexturePath },
                                                                           { "Pattern TL", 3, Set_PatternTL },
                                                                           { "Floors Total", 2, Set_FloorsTotal },
                                                                           { "Floor Position", 4, Set_FloorPosition },
                                                                           { "Wall Grid", 13, Set_WallGrid },
                                                                           { "Blackout Pos", 3, Set_BlackoutPos },
                                                                           { "Ladder Pos", 5, Set_LadderPos },
                                                                           { "Cliff Pos", 3, Set_CliffPos },
                                                                           { "Floor Edge Pos", 3, Set_FloorEdgePos },
                                                                           { "Treasure Pos", 3, Set_TreasurePos },
                                                                           { "Enemy Pos", 3, Set_EnemyPos },
                                                                           { "Seed", 2, Set_Seed },
                                                                       });
    return xTable;
}

// The argument count is tested first, because the dispatch needs a property name. The generator is
// looked up once, before dispatching, which is why the setters can use their subject without a
// null test.
int Hook_AdlevGenerator_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("AdlevGenerator_SetProperty");
    AdventureLevelGenerator* rGenerator = ActiveGenerator();
    if (!rGenerator) return LuaTypeError("AdlevGenerator_SetProperty");
    return SetTable().Dispatch(L, rGenerator);
}

// --- AdlevGenerator_GetProperty ---
// Reads the static record only: placements stay readable after the generator is gone.

const ALGScriptData& Data()
{
    return AdventureLevelGenerator::xScriptData;
}

int Get_EntrancePosition(lua_State* L, void*)
{
    return Push2(L, Data().mEntranceX, Data().mEntranceY);
}

// The y is one less than that of the tile flagged as the exit: with that tile at (30, 20), a
// script reads 30, 19, the floor tile from which the ladder is reached.
int Get_ExitPosition(lua_State* L, void*)
{
    return Push2(L, Data().mExitX, Data().mExitY);
}

int Get_EnemySpawnsTotal(lua_State* L, void*)
{
    lua_pushinteger(L, Data().GetSpawnCount());
    return 1;
}

// Indices count from 0, so with four spawns the last is 3. Any other index yields 0, 0 rather than
// nothing, which keeps a script's two variables numeric but looks like a real position; loops
// should be bounded by the total.
int Get_EnemySpawnPosition(lua_State* L, void*)
{
    const int tIndex = LuaArgInt(L, 2);
    if (tIndex < 0 || tIndex >= Data().GetSpawnCount()) return Push2(L, 0, 0);
    return Push2(L, Data().mSpawnX[static_cast<size_t>(tIndex)], Data().mSpawnY[static_cast<size_t>(tIndex)]);
}

int Get_EnemyPathsTotal(lua_State* L, void*)
{
    lua_pushinteger(L, Data().GetPathCount());
    return 1;
}

// Path i belongs to spawn i, as the generator adds to both lists together. An enemy for which no
// route was found still has an entry, an empty one, so its length must be checked before positions
// are read.
int Get_EnemyPathLength(lua_State* L, void*)
{
    const int tIndex = LuaArgInt(L, 2);
    const bool tInside = tIndex >= 0 && tIndex < Data().GetPathCount();
    lua_pushinteger(L, tInside ? Data().mPaths[static_cast<size_t>(tIndex)].GetLength() : 0);
    return 1;
}

// The path index has to pass its test before the path is referenced, and the step is then tested
// against that path's own length. Step 0 is the start of the stored path and the last step is the
// patrol target.
int Get_EnemyPathPosition(lua_State* L, void*)
{
    const int tPath = LuaArgInt(L, 2);
    const int tStep = LuaArgInt(L, 3);
    if (tPath < 0 || tPath >= Data().GetPathCount()) return Push2(L, 0, 0);
    const ALGEnemyPath& rPath = Data().mPaths[static_cast<size_t>(tPath)];
    if (tStep < 0 || tStep >= rPath.GetLength()) return Push2(L, 0, 0);
    return Push2(L, rPath.mXs[static_cast<size_t>(tStep)], rPath.mYs[static_cast<size_t>(tStep)]);
}

int Get_TreasuresTotal(lua_State* L, void*)
{
    lua_pushinteger(L, Data().GetTreasureCount());
    return 1;
}

// Treasures are listed in the order they were chosen, the first being the one farthest from the
// way between entrance and exit.
int Get_TreasurePosition(lua_State* L, void*)
{
    const int tIndex = LuaArgInt(L, 2);
    if (tIndex < 0 || tIndex >= Data().GetTreasureCount()) return Push2(L, 0, 0);
    return Push2(L, Data().mTreasureX[static_cast<size_t>(tIndex)], Data().mTreasureY[static_cast<size_t>(tIndex)]);
}

int Get_PitsTotal(lua_State* L, void*)
{
    lua_pushinteger(L, Data().GetPitCount());
    return 1;
}

// The list holds only pits that touch floor, so a script cannot use it to learn about pits
// enclosed by other pits.
int Get_PitPosition(lua_State* L, void*)
{
    const int tIndex = LuaArgInt(L, 2);
    if (tIndex < 0 || tIndex >= Data().GetPitCount()) return Push2(L, 0, 0);
    return Push2(L, Data().mPitX[static_cast<size_t>(tIndex)], Data().mPitY[static_cast<size_t>(tIndex)]);
}

int Get_LastSeed(lua_State* L, void*)
{
    lua_pushinteger(L, AdventureLevelGenerator::xLastSeed);
    return 1;
}

// Quiet while a generator is active; a script without one is told.
int Get_Miss(lua_State*, const char*, const char*, int)
{
    // Returning 0 means no results, so the script's variable becomes nil.
    if (ActiveGenerator()) return 0;
    return LuaTypeError("AdlevGenerator_GetProperty");
}

// Built once, like the setter table, with the miss handler attached before the finished table is
// stored. The numbers again include the property name, so 1 marks a property that takes no further
// argument.
const LuaPropertyTable& GetTable()
{
    static const LuaPropertyTable xTable = LuaPropertyTable("AdlevGenerator_GetProperty",
                                                            {
                                                                { "Entrance Position", 1, Get_EntrancePosition, true },
                                                                { "Exit Position", 1, Get_ExitPosition, true },
                                                                { "Enemy Spawns Total", 1, Get_EnemySpawnsTotal, true },
                                                                { "Enemy Spawn Position", 2, Get_EnemySpawnPosition },
                                                                { "Enemy Paths Total", 1, Get_EnemyPathsTotal, true },
                                                                { "Enemy Path Length", 2, Get_EnemyPathLength },
                                                                { "Enemy Path Position", 3, Get_EnemyPathPosition },
                                                                { "Treasures Total", 1, Get_TreasuresTotal, true },
                                                                { "Treasure Position", 2, Get_TreasurePosition },
                                                                { "Pits Total", 1, Get_PitsTotal, true },
                                                                { "Pit Position", 2, Get_PitPosition },
                                                                { "Last Seed", 1, Get_LastSeed },
                                                            })
                                                            .SetMissHandler(Get_Miss);
    return xTable;
}

int Hook_AdlevGenerator_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("AdlevGenerator_GetProperty");
    // The null subject is deliberate: the getters ignore that parameter, and asking for a
    // generator here would stop scripts reading placements after it is gone.
    return GetTable().Dispatch(L, nullptr);
}

// The array is passed on without a length, so the null pair marks its end and has to stay last;
// new functions go above it.
const LuaFunctionEntry cxAdventureLevelGeneratorFunctions[] = {
    { "AdlevGenerator_Create", Hook_AdlevGenerator_Create },
    { "AdlevGenerator_GetProperty", Hook_AdlevGenerator_GetProperty },
    { "AdlevGenerator_SetProperty", Hook_AdlevGenerator_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void AdventureLevelGenerator::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxAdventureLevelGeneratorFunctions);
}
