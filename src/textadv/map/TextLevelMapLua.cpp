// Map keys of TL_SetProperty and TL_GetProperty: parsing floors, the builder
// world's queries and room registration. Each acts on the active text level.
#include "textadv/map/TextLevelMapLua.h"

#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "textadv/level/TextLevel.h"

#include <cfloat>
#include <cmath>

namespace
{
TextLevel* Level(void* pSubject)
{
    // The cast checks nothing, so the table must be called with a TextLevel as its subject.
    return static_cast<TextLevel*>(pSubject);
}

int Int(lua_State* L, int pIndex)
{
    return LuaArgInt(L, pIndex);
}

// A script number as a finite float; false, with a message, when it is not one.
bool Finite(lua_State* L, int pIndex, const char* pKey, float& rValue)
{
    // lua_tonumber gives 0 for a missing or non-numeric argument, so such a value passes as 0
    // instead of being refused.
    const double tValue = lua_tonumber(L, pIndex);
    // The size is tested while the value is still a double: 1e39 is finite there but lies beyond
    // what a float can hold.
    if (!std::isfinite(tValue) || std::fabs(tValue) > static_cast<double>(FLT_MAX)) {
        DebugManager::ForcePrint("TL_SetProperty: %s refused argument %i: not a finite number.\n", pKey, pIndex);
        return false;
    }
    rValue = static_cast<float>(tValue);
    return true;
}

// Hands the level's answer buffer to the script. The matching Populate call must come first. Lua
// copies the string, so the next query cannot change a result already returned.
int PushBuffer(lua_State* L, void* p)
{
    lua_pushstring(L, Level(p)->GetBuilderStringBuffer());
    return 1;
}

// The position (x, y, z) at arguments 2 to 4 as finite floats.
bool Position(lua_State* L, const char* pKey, float* rXYZ, int pFirst = 2)
{
    // Three arguments are read from pFirst on, so 6 reads 6, 7 and 8. It stops at the first bad
    // one, leaving the earlier entries written, so callers use the array only on true.
    for (int i = 0; i < 3; i++) {
        if (!Finite(L, pFirst + i, pKey, rXYZ[i])) return false;
    }
    return true;
}

// Builds a row whose body runs only once the position has passed. The body may use L, p, tAt and
// rLevel. A comma outside parentheses in it would split the macro's arguments. The argument count
// stays 0 here, so each use is wrapped in WithArgs.
#define KEST_AT(pKey, pBody)                                   \
    { pKey, 0, [](lua_State* L, void* p) {                     \
          float tAt[3] = {};                                   \
          if (!Position(L, pKey, tAt)) return 0;               \
          TextLevel* rLevel = Level(p);                        \
          pBody;                                               \
          return 0;                                            \
      } }

// Stands apart from the position macro because the room's name is argument 2, which moves the
// position to arguments 3 to 5. One refused coordinate means that nothing is registered.
int RegisterRoom(lua_State* L, void* p)
{
    float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
    if (!Finite(L, 3, "Register Room", tX) || !Finite(L, 4, "Register Room", tY) || !Finite(L, 5, "Register Room", tZ)) return 0;
    Level(p)->RegisterAutomapRoom(LuaArgString(L, 2), tX, tY, tZ);
    return 0;
}

// The query fills the shared buffer and PushBuffer reads it back at once, so no other query can
// come between them. The count of 4 is the key and three cell coordinates.
#define KEST_CELL_QUERY(pName, pCall) \
    { pName, 4, [](lua_State* L, void* p) { Level(p)->pCall(Int(L, 2), Int(L, 3), Int(L, 4)); return PushBuffer(L, p); } }
// Yes-or-no answers go straight to Lua and leave the buffer as it was.
#define KEST_CELL_BOOL(pName, pCall) \
    { pName, 4, [](lua_State* L, void* p) { lua_pushboolean(L, Level(p)->pCall(Int(L, 2), Int(L, 3), Int(L, 4))); return 1; } }
// The key is the only argument, hence the count of 1.
#define KEST_EXTENT(pName, pCall) \
    { pName, 1, [](lua_State* L, void* p) { lua_pushinteger(L, Level(p)->pCall()); return 1; } }
// Replaces the count of 0 that the position macro leaves. Counts include the key, so a position
// with one further argument makes 5. The row is taken by value and the changed copy returned.
LuaPropertyTable::Row WithArgs(LuaPropertyTable::Row pRow, int pArgs)
{
    pRow.mArgs = pArgs;
    return pRow;
}
} // namespace

// Rows for the calls that change the level; their handlers return no values to Lua. A script
// parses its floors first, builds the temporary world, reads it through the other table and purges
// the temporary data last. Scripts pass the keys as text, so renaming one here means changing the
// scripts too.
const LuaPropertyTable& TextLevelMapSetTable()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const LuaPropertyTable cxTable("TL_SetProperty", {
        { "Parse BLF", 3, [](lua_State* L, void* p) { Level(p)->ParseBLFFile(LuaArgString(L, 2), Int(L, 3)); return 0; } },
        { "Build Temporary World", 1, [](lua_State*, void* p) { Level(p)->AssembleBuilderWorld(); return 0; } },
        { "Purge Temp Data", 1, [](lua_State*, void* p) { Level(p)->CleanUpTempStructures(); return 0; } },
        { "Register Room", 5, RegisterRoom },
        { "Register Connection", 3, [](lua_State* L, void* p) { Level(p)->RegisterRoomConnection(LuaArgString(L, 2), LuaArgString(L, 3)); return 0; } },
        WithArgs(KEST_AT("Set Room Explored", rLevel->SetRoomExplored(tAt[0], tAt[1], tAt[2], LuaArgBool(L, 5))), 5),
        WithArgs(KEST_AT("Set Room Visible", rLevel->SetRoomVisible(tAt[0], tAt[1], tAt[2], LuaArgBool(L, 5))), 5),
        WithArgs(KEST_AT("Set Room Flags", rLevel->SetRoomFlags(tAt[0], tAt[1], tAt[2], LuaArgBool(L, 5), LuaArgBool(L, 6), LuaArgBool(L, 7), LuaArgBool(L, 8))), 8),
        WithArgs(KEST_AT("Add Room Tile Layer", rLevel->AddRoomTilemapLayer(tAt[0], tAt[1], tAt[2], Int(L, 5), Int(L, 6), Int(L, 7), Int(L, 8))), 8),
        WithArgs(KEST_AT("Set Room Door State", rLevel->SetDoorState(tAt[0], tAt[1], tAt[2], LuaArgBool(L, 5), LuaArgBool(L, 6))), 6),
        WithArgs(KEST_AT("Set Room Door Indicator", rLevel->SetDoorIndicator(tAt[0], tAt[1], tAt[2], LuaArgBool(L, 5), Int(L, 6), Int(L, 7))), 7),
        WithArgs(KEST_AT("Clear Room Flags", rLevel->ClearRoomFlags(tAt[0], tAt[1], tAt[2])), 4),
        WithArgs(KEST_AT("Register Entity Indicator", rLevel->RegisterTilemapIndicator(tAt[0], tAt[1], tAt[2], LuaArgString(L, 5), Int(L, 6), Int(L, 7), Int(L, 8))), 8),
        WithArgs(KEST_AT("Unregister Entity Indicator", rLevel->UnregisterTilemapIndicator(tAt[0], tAt[1], tAt[2], LuaArgString(L, 5))), 5),
        { "Unregister All Entity Indicators", 1, [](lua_State*, void* p) { Level(p)->UnregisterAllTilemapIndicators(); return 0; } },
        WithArgs(KEST_AT("Modify Entity Indicator", rLevel->ModifyTilemapIndicator(tAt[0], tAt[1], tAt[2], LuaArgString(L, 5), Int(L, 6), Int(L, 7), Int(L, 8))), 8),
        WithArgs(KEST_AT("Modify Entity Indicator Hosility", rLevel->ModifyTilemapIndicatorHostility(tAt[0], tAt[1], tAt[2], LuaArgString(L, 5), Int(L, 6), Int(L, 7))), 7),
        WithArgs(KEST_AT("Move Entity Indicator",
                         float tTo[3] = {};
                         if (!Position(L, "Move Entity Indicator", tTo, 6)) return 0;
                         rLevel->MoveTilemapIndicator(tAt[0], tAt[1], tAt[2], LuaArgString(L, 5), tTo[0], tTo[1], tTo[2])), 8),
        { "Finalize World", 1, [](lua_State*, void* p) { Level(p)->FinalizeWorld(); return 0; } },
        { "Reresolve Fades", 1, [](lua_State*, void* p) { Level(p)->RecomputeFadeVisibility(); return 0; } },
        WithArgs(KEST_AT("Register Animation To Room", rLevel->RegisterAnimationToRoom(tAt[0], tAt[1], tAt[2], LuaArgString(L, 5))), 5),
        { "Set Rendering Z Level", 2, [](lua_State* L, void* p) { Level(p)->SetRenderingZ(Int(L, 2)); return 0; } },
        { "Set Under Rendering Z Level", 3, [](lua_State* L, void* p) { Level(p)->SetUnderRenderingZ(Int(L, 2), Int(L, 3)); return 0; } },
        { "Register Music", 4,
          [](lua_State* L, void* p) {
              float tVolume = 0.0f;
              // The volume is checked before the level is touched, so a refused number registers
              // no track.
              if (!Finite(L, 4, "Register Music", tVolume)) return 0;
              Level(p)->RegisterAmbientMusicTrack(LuaArgString(L, 2), LuaArgString(L, 3), tVolume);
              return 0;
          } },
        { "Modify Music", 3,
          [](lua_State* L, void* p) {
              float tVolume = 0.0f;
              // The volume is argument 3 here, not 4, because only one string comes before it. A
              // refused number leaves the track as it was.
              if (!Finite(L, 3, "Modify Music", tVolume)) return 0;
              Level(p)->ModifyAmbientMusicTrack(LuaArgString(L, 2), tVolume);
              return 0;
          } },
        { "Register Animation", 7,
          [](lua_State* L, void* p) {
              // The five numbers go through as whole numbers, without the finite check that
              // positions and volumes get.
              Level(p)->RegisterAnimation(LuaArgString(L, 2), Int(L, 3), Int(L, 4), Int(L, 5), Int(L, 6), Int(L, 7));
              return 0;
          } },
    });
    return cxTable;
}

// Rows for the calls that read the level; each handler pushes exactly one value. Room and
// visibility rows need "Build Temporary World" to have run, or they answer as for an empty cell.
// Door, audio, path and location name rows read the parsed lists instead, so they work without the
// grid but not after those lists are purged.
const LuaPropertyTable& TextLevelMapGetTable()
{
    static const LuaPropertyTable cxTable("TL_GetProperty", {
        KEST_EXTENT("Map Lft Extent", GetLftExtent),
        KEST_EXTENT("Map Top Extent", GetTopExtent),
        KEST_EXTENT("Map Rgt Extent", GetRgtExtent),
        KEST_EXTENT("Map Bot Extent", GetBotExtent),
        KEST_EXTENT("Map ZLo Extent", GetZLoExtent),
        KEST_EXTENT("Map ZHi Extent", GetZHiExtent),
        KEST_CELL_BOOL("Room Exists At", DoesBuilderRoomExist),
        KEST_CELL_BOOL("Room Is Unenterable", IsBuilderRoomUnenterable),
        KEST_CELL_BOOL("Room Is No See", IsBuilderRoomNoSee),
        KEST_CELL_QUERY("Room Name At", PopulateBuilderRoomName),
        KEST_CELL_QUERY("Room Identity At", PopulateBuilderRoomIdentity),
        KEST_CELL_QUERY("Room Connectivity At", PopulateBuilderRoomConnectivity),
        KEST_CELL_QUERY("Room Openess At", PopulateBuilderRoomOpenEdges),
        KEST_CELL_QUERY("Room Audio At", PopulateBuilderRoomAudio),
        KEST_CELL_QUERY("Stranger Grouping At", PopulateBuilderRoomStrangerGroup),
        { "Room Door At", 5,
          [](lua_State* L, void* p) { Level(p)->PopulateBuilderRoomDoor(Int(L, 2), Int(L, 3), Int(L, 4), Int(L, 5)); return PushBuffer(L, p); } },
        { "Room Animation At", 5,
          [](lua_State* L, void* p) { Level(p)->PopulateBuilderRoomAnimation(Int(L, 2), Int(L, 3), Int(L, 4), Int(L, 5)); return PushBuffer(L, p); } },
        { "Pathnode Identity", 2, [](lua_State* L, void* p) { Level(p)->PopulateBuilderPatrolIdentity(Int(L, 2)); return PushBuffer(L, p); } },
        { "Pathnode Type", 2, [](lua_State* L, void* p) { Level(p)->PopulateBuilderPatrolEnemyType(Int(L, 2)); return PushBuffer(L, p); } },
        { "Pathnode Position", 3,
          [](lua_State* L, void* p) { Level(p)->PopulateBuilderPatrolLocation(Int(L, 2), Int(L, 3)); return PushBuffer(L, p); } },
        { "Location Type", 2, [](lua_State* L, void* p) { Level(p)->PopulateBuilderLocationName(Int(L, 2)); return PushBuffer(L, p); } },
        { "Location Room Name", 2, [](lua_State* L, void* p) { Level(p)->PopulateBuilderLocationRoom(Int(L, 2)); return PushBuffer(L, p); } },
        { "Vis Override At", 5,
          [](lua_State* L, void* p) { lua_pushinteger(L, Level(p)->GetBuilderVisOverrideAt(Int(L, 2), Int(L, 3), Int(L, 4), Int(L, 5))); return 1; } },
        { "Vis Down At", 4, [](lua_State* L, void* p) { lua_pushinteger(L, Level(p)->GetBuilderVisDown(Int(L, 2), Int(L, 3), Int(L, 4))); return 1; } },
    });
    return cxTable;
}
