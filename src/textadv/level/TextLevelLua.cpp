// Script functions of the text level (TL_): creating and suspending it, its two
// property tables (keys that need no level are tried first), the combat property
// functions, and the ".tls" saves. They act on the active text level.
#include "textadv/level/TextLevel.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "textadv/level/TextLevelCombatLua.h"
#include "textadv/level/TextLevelScreensLua.h"
#include "textadv/level/TextScriptExecPack.h"
#include "textadv/map/TextLevelMapLua.h"
#include "textadv/screens/TextLevOptions.h"
#include "world/maps/MapManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Row = LuaPropertyTable::Row;

// DispatchSplit passes the active TextLevel as the subject of level rows and null for the static
// tables, so only handlers in the level tables may use this.
TextLevel* Level(void* pSubject)
{
    return static_cast<TextLevel*>(pSubject);
}

// Lua counts arguments from 1 and a property key is argument 1, so a property's own values begin
// at index 2.
const char* Str(lua_State* L, int pIndex)
{
    return LuaArgString(L, pIndex);
}

int Int(lua_State* L, int pIndex)
{
    return LuaArgInt(L, pIndex);
}

bool Bool(lua_State* L, int pIndex)
{
    return LuaArgBool(L, pIndex);
}

// A script number as a finite float; false, with a message, when it is not one.
bool Finite(lua_State* L, int pIndex, const char* pKey, float& rValue)
{
    const double tValue = lua_tonumber(L, pIndex);
    // The range is tested while the value is still a double, because casting one beyond the float
    // range is undefined. 1e39 is finite as a double but is refused here. A refused value leaves
    // rValue unchanged.
    if (!std::isfinite(tValue) || std::fabs(tValue) > static_cast<double>(FLT_MAX)) {
        DebugManager::ForcePrint("TL_SetProperty: %s refused argument %i: not a finite number.\n", pKey, pIndex);
        return false;
    }
    rValue = static_cast<float>(tValue);
    return true;
}

// Stands in for null wherever text is required: building a std::string from a null pointer is
// undefined, and scripts get a string to compare instead of nil.
const char* TextOrNull(const char* pText)
{
    return pText ? pText : "Null";
}

// ---- TL_SetProperty ----

int SetStringStatic(char*& rTarget, lua_State* L)
{
    // The target is taken by reference because ResetString has to replace the pointer held in the
    // static option itself.
    ResetString(rTarget, Str(L, 2));
    return 0;
}

// The table is built on the first call and kept for later ones. The number in a row counts the key
// too, so 2 means the key and one value. These handlers ignore their subject, which is null here.
const LuaPropertyTable& SetStaticTable()
{
    static const LuaPropertyTable cxTable("TL_SetProperty", {
        { "Reset Script", 2, [](lua_State* L, void*) { return SetStringStatic(TextLevOptions::xResetExec, L); } },
        { "Post-Exec Script", 2, [](lua_State* L, void*) { return SetStringStatic(TextLevOptions::xPostExecPath, L); } },
        { "Ending Script", 2, [](lua_State* L, void*) { return SetStringStatic(TextLevOptions::xEndingExec, L); } },
    });
    return cxTable;
}

// "Exec Script": path, count N, then N values read as text; a missing value, nil or
// any other type becomes "Null". Values past the hundredth are dropped.
int QueueExecScript(lua_State* L, void* p)
{
    const int tArgs = lua_gettop(L);
    const int tRequested = Int(L, 3);
    // A negative count becomes 0, so the reserve below never sees a huge unsigned size. The
    // clamped count, not the requested one, goes to RegisterExecScript.
    const int tCount = std::max(0, std::min(tRequested, TextScriptExecPack::cxMaxArguments));
    std::vector<std::string> tValues;
    tValues.reserve(static_cast<size_t>(tCount));
    for (int i = 0; i < tCount; i++) {
        // The key, path and count take arguments 1 to 3, so the first value is argument 4.
        const int tIndex = 4 + i;
        // The script may announce more values than it passes. Asked for three but given two, the
        // third index lies past the top of the stack and is treated as absent.
        const int tType = tIndex <= tArgs ? lua_type(L, tIndex) : LUA_TNONE;
        // Only strings and numbers are converted. Lua turns a number into a string in its own
        // stack slot, so a 5 arrives as text.
        const char* rText = (tType == LUA_TSTRING || tType == LUA_TNUMBER) ? lua_tostring(L, tIndex) : nullptr;
        tValues.emplace_back(TextOrNull(rText));
    }
    // The pointers are collected once tValues is complete. Taken during the first loop, they could
    // be left dangling if the vector moved its strings. They stay valid only until this function
    // returns, as tValues owns the text.
    std::vector<const char*> tPointers;
    tPointers.reserve(tValues.size());
    for (const std::string& rValue : tValues) tPointers.push_back(rValue.c_str());
    Level(p)->RegisterExecScript(Str(L, 2), tCount, tPointers.data());
    return 0;
}

int SetNavigationFlags(lua_State* L, void* p)
{
    // The flags are stored in 16 bits. Without this check the cast would wrap, turning 65536 into
    // 0 and -1 into 65535.
    const int tFlags = Int(L, 2);
    if (tFlags < 0 || tFlags > 0xFFFF) {
        DebugManager::ForcePrint("TL_SetProperty: Set Navigation Flags refused %i: flags are 0 to 65535.\n", tFlags);
        return 0;
    }
    Level(p)->SetNavFlags(static_cast<uint16_t>(tFlags));
    return 0;
}

// Rows are chosen by key and argument count together, which is why one key can appear several
// times. "Register Locality Entry" with 3 arguments adds a base entry, with 4 a child of priority
// 0, and with 5 a child with its own priority. Handlers return the number of results left for Lua,
// here 0.
const LuaPropertyTable& SetLevelTable()
{
    static const LuaPropertyTable cxTable("TL_SetProperty", {
        { "Construct Ravoderadezez", 1, [](lua_State*, void* p) { Level(p)->ConstructRavoderadezez(); return 0; } },
        { "Construct Hollow Regent", 1, [](lua_State*, void* p) { Level(p)->ConstructHollowRegent(); return 0; } },
        { "Current Scale Index", 2, [](lua_State* L, void* p) { Level(p)->SetZoomIndex(Int(L, 2)); return 0; } },
        { "String Handler Path", 2, [](lua_State* L, void* p) { Level(p)->SetStringHandler(Str(L, 2)); return 0; } },
        { "Player World Position", 4,
          [](lua_State* L, void* p) { Level(p)->SetPlayerWorldTile(Int(L, 2), Int(L, 3), Int(L, 4)); return 0; } },
        { "Append", 2, [](lua_State* L, void* p) { Level(p)->RegisterAppend(Str(L, 2)); return 0; } },
        { "Default Image", 4,
          [](lua_State* L, void* p) { Level(p)->SetDefaultImage(Str(L, 2), Str(L, 3), Int(L, 4)); return 0; } },
        { "Register Image", 4,
          [](lua_State* L, void* p) { Level(p)->RegisterImage(Str(L, 2), Str(L, 3), Int(L, 4)); return 0; } },
        { "Unregister Image", 1, [](lua_State*, void* p) { Level(p)->UnregisterImage(); return 0; } },
        { "Create Blocker", 1, [](lua_State*, void* p) { Level(p)->RegisterBlocker(); return 0; } },
        { "Exec Script", 3, QueueExecScript, true },
        { "Queue Fade Out", 2, [](lua_State* L, void* p) { Level(p)->RegisterFadeOut(Str(L, 2)); return 0; } },
        { "Queue Fade In", 2, [](lua_State* L, void* p) { Level(p)->RegisterFadeIn(Str(L, 2)); return 0; } },
        { "Play SFX", 2, [](lua_State* L, void* p) { Level(p)->RegisterPlaySFX(Str(L, 2)); return 0; } },
        { "Set Storage Line", 3, [](lua_State* L, void* p) { Level(p)->SetStorageLine(Int(L, 2), Str(L, 3)); return 0; } },
        { "Begin Fade Out", 2, [](lua_State* L, void* p) { Level(p)->StartFadeOut(Str(L, 2)); return 0; } },
        { "Begin Fade In", 2, [](lua_State* L, void* p) { Level(p)->StartFadeIn(Str(L, 2)); return 0; } },
        { "Set Navigation Flags", 2, SetNavigationFlags },
        { "Set Map Focus", 3,
          [](lua_State* L, void* p) {
              // Both coordinates must pass before the focus moves, so a bad one cannot change half
              // of it. If X is refused, Y is not examined and only one message is printed.
              float tX = 0.0f;
              float tY = 0.0f;
              if (Finite(L, 2, "Set Map Focus", tX) && Finite(L, 3, "Set Map Focus", tY)) Level(p)->SetMapFocus(tX, tY);
              return 0;
          } },
        { "Set Map Fade Timer", 2,
          [](lua_State* L, void* p) {
              // A refused number leaves the timer as it was.
              float tValue = 0.0f;
              if (Finite(L, 2, "Set Map Fade Timer", tValue)) Level(p)->SetMapFadeTimer(tValue);
              return 0;
          } },
        { "Set Map Fade Delta", 2,
          [](lua_State* L, void* p) {
              float tValue = 0.0f;
              if (Finite(L, 2, "Set Map Fade Delta", tValue)) Level(p)->SetMapFadeDelta(tValue);
              return 0;
          } },
        { "Set Locality Icon Flag", 2, [](lua_State* L, void* p) { Level(p)->SetLocalityIconMode(Bool(L, 2)); return 0; } },
        { "Register Locality Entry As List", 2,
          [](lua_State* L, void* p) { Level(p)->RegisterLocalityToBaseAsList(Str(L, 2), nullptr, nullptr); return 0; } },
        { "Register Locality Entry As List With Image", 4,
          [](lua_State* L, void* p) {
              // The arguments are the name and two icon paths. The shorter key above passes null
              // for both paths, so no bitmap is looked up.
              Level(p)->RegisterLocalityToBaseAsList(Str(L, 2), Str(L, 3), Str(L, 4));
              return 0;
          } },
        { "Register Locality Entry", 3,
          [](lua_State* L, void* p) { Level(p)->RegisterLocalityToBase(Str(L, 2), Str(L, 3)); return 0; } },
        { "Register Locality Entry", 4,
          [](lua_State* L, void* p) { Level(p)->RegisterLocalityToSub(Str(L, 2), Str(L, 3), Str(L, 4), 0); return 0; } },
        { "Register Locality Entry", 5,
          [](lua_State* L, void* p) {
              // The script gives the name, then the parent, the action and the priority. Higher
              // priorities come first once SortLocalityWindow has run.
              Level(p)->RegisterLocalityToSub(Str(L, 2), Str(L, 3), Str(L, 4), Int(L, 5));
              return 0;
          } },
        { "Clear Locality List", 1, [](lua_State*, void* p) { Level(p)->ClearLocalityList(); return 0; } },
        { "Resume Locality States", 1, [](lua_State*, void* p) { Level(p)->ResumeLocalityOpenStates(); return 0; } },
        { "Set Locality Open State", 3,
          [](lua_State* L, void* p) { Level(p)->SetLocalityOpen(Str(L, 2), Bool(L, 3)); return 0; } },
        { "Register Popup Command", 3,
          [](lua_State* L, void* p) { Level(p)->RegisterPopupCommand(Str(L, 2), Str(L, 3)); return 0; } },
        { "Begin Major Dialogue", 1, [](lua_State*, void* p) { Level(p)->ActivateMajorDialogueMode(); return 0; } },
        { "Begin Ending", 1, [](lua_State*, void* p) { Level(p)->ActivateEndingMode(); return 0; } },
    });
    return cxTable;
}

// ---- TL_GetProperty ----

const LuaPropertyTable& GetStaticTable()
{
    // The first three values are set by TextLevel::BuildPopup, so a popup script can ask which
    // entry it is building for. They are static and are answered even without a level. Each
    // handler pushes one value and returns 1 to say so.
    static const LuaPropertyTable cxTable("TL_GetProperty", {
        { "Is Building Commands", 1, [](lua_State* L, void*) { lua_pushboolean(L, TextLevel::xIsBuildingCommands); return 1; } },
        { "Header String", 1, [](lua_State* L, void*) { lua_pushstring(L, TextOrNull(TextLevel::xCommandHeadingString)); return 1; } },
        { "Command String", 1, [](lua_State* L, void*) { lua_pushstring(L, TextOrNull(TextLevel::xCommandBaseString)); return 1; } },
        { "Special Ending", 1, [](lua_State* L, void*) { lua_pushinteger(L, TextLevOptions::xEndingOverride); return 1; } },
    });
    return cxTable;
}

// These rows read from the level itself, so DispatchSplit reaches them only after it has found an
// active one.
const LuaPropertyTable& GetLevelTable()
{
    static const LuaPropertyTable cxTable("TL_GetProperty", {
        { "Last ID", 1, [](lua_State* L, void* p) { lua_pushinteger(L, Level(p)->GetLastID()); return 1; } },
        { "Current Scale Index", 1, [](lua_State* L, void* p) { lua_pushinteger(L, Level(p)->GetCurrentZoomIndex()); return 1; } },
        { "Save Path At", 2, [](lua_State* L, void* p) { lua_pushstring(L, Level(p)->GetSaveIndex(Int(L, 2))); return 1; } },
    });
    return cxTable;
}

// Keys that need no level answer first; for every other key a missing level is
// reported before the key is looked at.
int DispatchSplit(lua_State* L, const char* pFunction, const LuaPropertyTable& pStatic, const LuaPropertyTable& pLevel,
                  const LuaPropertyTable* pCombat, const LuaPropertyTable& pMap, const LuaPropertyTable& pScreens)
{
    const int tArgs = lua_gettop(L);
    // A call without arguments has no key and ends in the argument error, before any table is
    // searched.
    const char* tKey = tArgs >= 1 ? Str(L, 1) : nullptr;
    if (!tKey) return LuaArgError(pFunction);
    // A match needs the right argument count as well. A static key with the wrong count is not
    // found here and goes on to the level check like any other key.
    if (const Row* rRow = pStatic.Find(tKey, tArgs)) return rRow->mHandler(L, nullptr);
    TextLevel* rLevel = TextLevel::Fetch();
    if (!rLevel) return LuaTypeError(pFunction);
    // The combat table is optional and is skipped when null. The order of the searches matters: a
    // key and count found in the combat, map or screens table hides the same row in the later
    // ones.
    if (pCombat) {
        if (const Row* rRow = pCombat->Find(tKey, tArgs)) return rRow->mHandler(L, rLevel);
    }
    if (const Row* rRow = pMap.Find(tKey, tArgs)) return rRow->mHandler(L, rLevel);
    if (const Row* rRow = pScreens.Find(tKey, tArgs)) return rRow->mHandler(L, rLevel);
    // The last table uses Dispatch instead of Find, so a call that matched nowhere else gets its
    // final answer there.
    return pLevel.Dispatch(L, rLevel);
}

// Reading and writing share the same search and differ only in the tables and the function name
// used in messages.
int Hook_TL_GetProperty(lua_State* L)
{
    return DispatchSplit(L, "TL_GetProperty", GetStaticTable(), GetLevelTable(), &TextLevelCombatGetTable(),
                         TextLevelMapGetTable(), TextLevelScreensGetTable());
}

int Hook_TL_SetProperty(lua_State* L)
{
    return DispatchSplit(L, "TL_SetProperty", SetStaticTable(), SetLevelTable(), &TextLevelCombatSetTable(),
                         TextLevelMapSetTable(), TextLevelScreensSetTable());
}

// ---- Combat properties ----

// TL_SetTypeCombatProperty lives with the combat hookup. The word-card keys arrive
// with its handler; until then each call stops at the handler check.
int Hook_TL_SetWordCombatProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("TL_SetWordCombatProperty");
    if (!TextLevel::Fetch()) return LuaTypeError("TL_SetWordCombatProperty");
    DebugManager::ForcePrint("%s: Failed, Sentence Combat was NULL. Not initialized or not the active combat type.\n",
                             "TL_SetWordCombatProperty");
    return 0;
}

// ---- Levels ----

int Hook_TL_Create(lua_State*)
{
    // The level is created only when there is a map manager to receive it; otherwise nothing would
    // own it.
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->ReceiveLevel(new TextLevel());
    return 0;
}

int Hook_TL_CreateAndSuspend(lua_State*)
{
    // The manager is checked before anything is created or detached, so a call without one changes
    // nothing.
    MapManager* rMaps = MapManager::Fetch();
    if (!rMaps) return 0;
    TextLevel* nLevel = new TextLevel();
    // The running level is taken out of the manager before the new one goes in. In the other order
    // the manager would dispose of the level that is meant to be kept, and the text level would
    // have nothing to return to.
    nLevel->ProvideSuspendedLevel(rMaps->LiberateLevel());
    rMaps->ReceiveLevel(nLevel);
    return 0;
}

int Hook_TL_Unsuspend(lua_State*)
{
    // Without an active text level there is nothing to hand back, so the call stops before it
    // touches the map manager.
    TextLevel* rLevel = TextLevel::Fetch();
    if (!rLevel) return LuaTypeError("TL_Unsuspend");
    // The map manager disposes of the text level; a level still in its tick waits in
    // the deletion queue, and its tick stops once it finds itself replaced.
    RootLevel* rSuspended = rLevel->LiberateSuspendedLevel();
    // By now the text level has given up the level it was holding, so disposing of the one does
    // not take the other with it. rLevel must not be used after this call.
    MapManager::Fetch()->ReceiveLevel(rSuspended);
    return 0;
}

// ---- Saves ----

int Hook_TL_Save(lua_State* L)
{
    // The argument is checked first, then the level, and a failed check leaves the save untouched.
    // These functions have no property key, so the path is argument 1.
    if (lua_gettop(L) < 1) return LuaArgError("TL_Save");
    TextLevel* rLevel = TextLevel::Fetch();
    if (!rLevel) return LuaTypeError("TL_Save");
    rLevel->SaveFile(Str(L, 1));
    return 0;
}

// Follows the same order of checks as TL_Save and loads into the level already active; it does not
// create one.
int Hook_TL_Load(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("TL_Load");
    TextLevel* rLevel = TextLevel::Fetch();
    if (!rLevel) return LuaTypeError("TL_Load");
    rLevel->LoadFile(Str(L, 1));
    return 0;
}

int Hook_TL_Exists(lua_State* L)
{
    // Even a call without a path pushes false, so the script gets a boolean back in either case.
    // No level is needed, because SaveFileExists is static.
    if (lua_gettop(L) < 1) {
        LuaArgError("TL_Exists");
        lua_pushboolean(L, false);
        return 1;
    }
    lua_pushboolean(L, TextLevel::SaveFileExists(Str(L, 1)));
    return 1;
}

int Hook_TL_GetSaveFileList(lua_State* L)
{
    // A missing argument and a missing level are joined into one null test and answered alike,
    // with a message and a count of 0. A script can therefore loop over the result without
    // checking it first.
    TextLevel* rLevel = lua_gettop(L) >= 1 ? TextLevel::Fetch() : nullptr;
    if (!rLevel) {
        LuaArgError("TL_GetSaveFileList");
        lua_pushinteger(L, 0);
        return 1;
    }
    lua_pushinteger(L, rLevel->PopulateSavePaths(Str(L, 1)));
    return 1;
}

// Pairs the names that scripts call with their handlers. The null pair must stay last, because the
// table is handed over without a length; new functions go above it.
const LuaFunctionEntry cxTextLevelFunctions[] = {
    { "TL_Create", Hook_TL_Create },
    { "TL_CreateAndSuspend", Hook_TL_CreateAndSuspend },
    { "TL_Unsuspend", Hook_TL_Unsuspend },
    { "TL_GetProperty", Hook_TL_GetProperty },
    { "TL_SetProperty", Hook_TL_SetProperty },
    { "TL_SetTypeCombatProperty", Hook_TL_SetTypeCombatProperty },
    { "TL_SetWordCombatProperty", Hook_TL_SetWordCombatProperty },
    { "TL_Save", Hook_TL_Save },
    { "TL_Load", Hook_TL_Load },
    { "TL_Exists", Hook_TL_Exists },
    { "TL_GetSaveFileList", Hook_TL_GetSaveFileList },
    { nullptr, nullptr },
};

} // namespace

// Makes the TL_ functions known to the given Lua state. The handlers look up the active level at
// each call, so this can run before a text level exists.
void TextLevel::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxTextLevelFunctions);
}
