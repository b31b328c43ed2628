// Script functions of MirefellLevel: the ML_ family that builds the level, its
// rooms and its menus, and writes to its console.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"

#include <cmath>

namespace {

// Lets Lua scripts build a level and act on it afterwards. During building the level is the active
// object of DataLibrary: the begin call pushes it, the calls that add and finalize rooms look it
// up there, and the end call pops it and hands it to MapManager, so those calls belong between
// begin and end. The other functions fetch the level through MirefellLevel::Fetch, check the
// argument count where they need arguments, and pass the values on. A missing level ends a call
// early, in most cases with a printed error.
MirefellLevel* ActiveObjectLevel()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // The type code is checked before the cast, since the active object may be something else.
    // While a room's file runs in ML_AddRoom the room is active, so a building call made from that
    // file gets nullptr here and reports a type error.
    if (!rLibrary || !rLibrary->IsActiveValid(MirefellLevel::cxTypeCode)) return nullptr;
    return static_cast<MirefellLevel*>(rLibrary->GetActiveObject());
}

// The active level for the functions that act on it, with the report that names the
// script function when there is none.
MirefellLevel* LevelFor(const char* pFunction)
{
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    if (!rLevel) DebugManager::ForcePrint("%s - Error, no active MirefellLevel.\n", pFunction);
    return rLevel;
}

// A script number as a float, 0 when it is not finite.
float FiniteFloat(lua_State* L, int pIndex)
{
    const float tValue = LuaArgFloat(L, pIndex);
    // A script's 0/0 is NaN and 1/0 is infinity. Either would spread through every position or
    // colour computed from it.
    return std::isfinite(tValue) ? tValue : 0.0f;
}

int Hook_ML_BeginLevelConstruction(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ML_BeginLevelConstruction");
    MirefellLevel* nLevel = new MirefellLevel();
    // Without a library nothing would hold the new level, so it is deleted at once.
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->PushActiveEntity(nLevel);
    else delete nLevel;
    return 0;
}

// Makes a room, runs the script file named by the argument with that room as the active object,
// then registers it with the level being built.
int Hook_ML_AddRoom(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ML_AddRoom");
    // Fetched before the push below, because afterwards the active object is the room and the
    // level could not be found this way.
    MirefellLevel* rLevel = ActiveObjectLevel();
    if (!rLevel) return LuaTypeError("ML_AddRoom");
    DataLibrary* rLibrary = DataLibrary::Fetch();
    MirefellRoom* nRoom = new MirefellRoom();
    rLibrary->PushActiveEntity(nRoom);
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(LuaArgString(L, 1));
    // Registered only after its file has run, so RegisterRoom sees what the script set on the
    // room. The pop that follows makes the level the active object again for the next building
    // call.
    rLevel->RegisterRoom(nRoom);
    rLibrary->PopActiveEntity();
    return 0;
}

int Hook_ML_FinalizeRooms(lua_State*)
{
    MirefellLevel* rLevel = ActiveObjectLevel();
    if (!rLevel) return LuaTypeError("ML_FinalizeRooms");
    rLevel->FinalizeRooms();
    return 0;
}

int Hook_ML_EndLevelConstruction(lua_State*)
{
    MirefellLevel* rLevel = ActiveObjectLevel();
    if (!rLevel) return LuaTypeError("ML_EndLevelConstruction");
    // The pointer was taken before this pop, as the level is no longer the active object after it.
    DataLibrary::Fetch()->PopActiveEntity();
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->ReceiveLevel(rLevel);
    return 0;
}

// Makes a room of the running level the active object, so that script calls which work on the
// active object reach it.
int Hook_ML_PushRoom(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ML_PushRoom");
    DataLibrary* rLibrary = DataLibrary::Fetch();
    MirefellLevel* rLevel = LevelFor("ML_PushRoom");
    MirefellRoom* rRoom = rLevel ? rLevel->GetRoom(LuaArgString(L, 1)) : nullptr;
    if (!rLibrary) return 0;
    // An unknown room or a missing level still pushes, only without an entity, so the script's
    // matching pop removes this push and not the one beneath it.
    if (rRoom) rLibrary->PushActiveEntity(rRoom);
    else rLibrary->PushActiveEntity();
    return 0;
}

// Takes the text alone, the text and a padding flag, or the text with a number and four colour
// parts, again with an optional flag. A missing level is passed over without a report.
int Hook_ML_WriteToConsole(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("ML_WriteToConsole");
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    if (!rLevel) return 0;
    const char* rText = LuaArgString(L, 1);
    bool tPadding = false;
    if (tArgs >= 6) {
        const KestrelColor tColor =
            KestrelColor::MapRGBAF(FiniteFloat(L, 3), FiniteFloat(L, 4), FiniteFloat(L, 5), FiniteFloat(L, 6));
        rLevel->AppendToConsole(rText, FiniteFloat(L, 2), tColor);
        // Padding is on unless a flag turns it off: 6 arguments pad, 7 pad only if the last is
        // true. In the short form 1 argument pads and 2 follow the flag, while 3 to 5 print the
        // text without padding.
        tPadding = tArgs == 6 || (tArgs == 7 && LuaArgBool(L, 7));
    } else {
        rLevel->AppendToConsole(rText);
        tPadding = tArgs == 1 || (tArgs == 2 && LuaArgBool(L, 2));
    }
    // The blank line also needs the global padding setting, whatever the script asked for.
    if (tPadding && Actor::xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
    return 0;
}

int Hook_ML_SetWaitForKeypress(lua_State* L)
{
    MirefellLevel* rLevel = LevelFor("ML_SetWaitForKeypress");
    if (!rLevel) return 0;
    // The script path and its number are used only as a pair. A single argument is ignored and
    // gives the plain wait.
    if (lua_gettop(L) >= 2) rLevel->WaitOnKeypress(LuaArgString(L, 1), LuaArgInt(L, 2));
    else rLevel->WaitOnKeypress();
    return 0;
}

int Hook_ML_SetSelfMenuScript(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ML_SetSelfMenuScript");
    if (MirefellLevel* rLevel = LevelFor("ML_SetSelfMenuScript")) rLevel->SetSelfMenuScript(LuaArgString(L, 1));
    return 0;
}

// Update runs mSystemMenuScript on a fresh FlexMenu at each click on the system button.
int Hook_ML_SetSystemMenuScript(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ML_SetSystemMenuScript");
    if (MirefellLevel* rLevel = LevelFor("ML_SetSystemMenuScript")) rLevel->SetSystemMenuScript(LuaArgString(L, 1));
    return 0;
}

// The corrupter button is drawn and answers clicks only while the level's mMagicScript is set.
int Hook_ML_SetMagicMenuScript(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ML_SetMagicMenuScript");
    if (MirefellLevel* rLevel = LevelFor("ML_SetMagicMenuScript")) rLevel->SetMagicScript(LuaArgString(L, 1));
    return 0;
}

int Hook_ML_SetSystemLines(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("ML_SetSystemLines");
    MirefellLevel* rLevel = LevelFor("ML_SetSystemLines");
    if (!rLevel) return 0;
    if (tArgs == 1) rLevel->SetTotalSystemLines(LuaArgInt(L, 1));
    else rLevel->SetSystemLine(LuaArgInt(L, 1), LuaArgString(L, 2));
    return 0;
}

// Each path pushes exactly one boolean and returns 1, so the script gets false, not nil, when the
// argument, the level or the room is missing.
int Hook_ML_IsPlayerPresent(lua_State* L)
{
    if (lua_gettop(L) < 1) {
        LuaArgError("ML_IsPlayerPresent");
        lua_pushboolean(L, false);
        return 1;
    }
    MirefellLevel* rLevel = LevelFor("ML_IsPlayerPresent");
    if (!rLevel) {
        lua_pushboolean(L, false);
        return 1;
    }
    const char* rName = LuaArgString(L, 1);
    MirefellRoom* rRoom = rLevel->GetRoom(rName);
    if (!rRoom) {
        DebugManager::ForcePrint("ML_IsPlayerPresent - Error, no room %s in active level.\n", rName ? rName : "(null)");
        lua_pushboolean(L, false);
        return 1;
    }
    // The room answers with a pointer, and only whether there is one goes back to the script.
    lua_pushboolean(L, rRoom->IsPlayerPresent() != nullptr);
    return 1;
}

int Hook_ML_RunEffectPulse(lua_State*)
{
    if (MirefellLevel* rLevel = MirefellLevel::Fetch()) rLevel->EffectPulse();
    return 0;
}

int Hook_ML_BeginDamageAnimation(lua_State* L)
{
    if (lua_gettop(L) < 3) return LuaArgError("ML_BeginDamageAnimation");
    MirefellLevel* rLevel = LevelFor("ML_BeginDamageAnimation");
    // With damage animation switched off the call ends before the ID is looked up, so a wrong ID
    // is not reported then.
    if (!rLevel || !MirefellLevel::xAnimateDamage) return 0;
    const int tID = LuaArgInt(L, 1);
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rEntity = rEntities ? rEntities->GetEntityI(tID) : nullptr;
    // This type check is what allows the cast to Actor below.
    if (!rEntity || !rEntity->IsOfType(Actor::cxTypeCode)) {
        DebugManager::ForcePrint("ML_BeginDamageAnimation - Error, no Actor with ID %i.\n", tID);
        return 0;
    }
    rLevel->BeginDamageAnimation(static_cast<Actor*>(rEntity), LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Hook_ML_AllocateUnderlays(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ML_AllocateUnderlays");
    if (MirefellLevel* rLevel = LevelFor("ML_AllocateUnderlays")) rLevel->AllocateUnderlays(LuaArgInt(L, 1));
    return 0;
}

// Arguments are slot, floor, x, y and image path. ML_AllocateUnderlays has to come first, because
// the level ignores a slot outside the allocated count.
int Hook_ML_SetUnderlay(lua_State* L)
{
    if (lua_gettop(L) < 5) return LuaArgError("ML_SetUnderlay");
    if (MirefellLevel* rLevel = LevelFor("ML_SetUnderlay"))
        rLevel->SetUnderlay(LuaArgInt(L, 1), LuaArgInt(L, 2), FiniteFloat(L, 3), FiniteFloat(L, 4), LuaArgString(L, 5));
    return 0;
}

int Hook_ML_RebuildFogInfo(lua_State*)
{
    if (MirefellLevel* rLevel = LevelFor("ML_RebuildFogInfo")) rLevel->RebuildFogInfo();
    return 0;
}

// The table is passed without a length, so the null pair marks its end and new entries go above
// it.
const LuaFunctionEntry cxFunctions[] = {
    { "ML_BeginLevelConstruction", Hook_ML_BeginLevelConstruction },
    { "ML_AddRoom", Hook_ML_AddRoom },
    { "ML_FinalizeRooms", Hook_ML_FinalizeRooms },
    { "ML_EndLevelConstruction", Hook_ML_EndLevelConstruction },
    { "ML_PushRoom", Hook_ML_PushRoom },
    { "ML_WriteToConsole", Hook_ML_WriteToConsole },
    { "ML_SetWaitForKeypress", Hook_ML_SetWaitForKeypress },
    { "ML_SetSelfMenuScript", Hook_ML_SetSelfMenuScript },
    { "ML_SetSystemMenuScript", Hook_ML_SetSystemMenuScript },
    { "ML_SetMagicMenuScript", Hook_ML_SetMagicMenuScript },
    { "ML_SetSystemLines", Hook_ML_SetSystemLines },
    { "ML_IsPlayerPresent", Hook_ML_IsPlayerPresent },
    { "ML_RunEffectPulse", Hook_ML_RunEffectPulse },
    { "ML_BeginDamageAnimation", Hook_ML_BeginDamageAnimation },
    { "ML_AllocateUnderlays", Hook_ML_AllocateUnderlays },
    { "ML_SetUnderlay", Hook_ML_SetUnderlay },
    { "ML_RebuildFogInfo", Hook_ML_RebuildFogInfo },
    { nullptr, nullptr },
};

} // namespace

void MirefellLevel::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
