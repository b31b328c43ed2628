// Script functions of the Lua manager: system facts, random numbers, the
// silence flag, the call stack, timers, script arguments, archives and macros.
#include "core/script/LuaManager.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Exposes the Lua manager to scripts as C functions that read their arguments from the Lua stack,
// forward them to the manager from Fetch, and return how many results they pushed. Functions that
// need arguments check the count first and report a bad one through LuaArgError. Where no manager
// exists they return nothing or a neutral value. Scripts reach them through the table that
// HookToLuaState registers as globals.
int Hook_LM_GetSystemLibrary(lua_State* L)
{
    lua_pushstring(L, "SDL");
    return 1;
}

int Hook_LM_GetSystemOS(lua_State* L)
{
    lua_pushstring(L, "OSX");
    return 1;
}

int Hook_LM_SetAlternateDirectory(lua_State* L)
{
    if (lua_gettop(L) < 2) return LuaArgError("LM_SetAlternateDirectory");
    LuaManager* tManager = LuaManager::Fetch();
    // An explicit nil counts towards the two required arguments and reads as null, which unsets
    // that prefix.
    if (tManager) tManager->SetAltDirectory(LuaArgString(L, 1), LuaArgString(L, 2));
    return 0;
}

int Hook_LM_GetRandomNumber(lua_State* L)
{
    if (lua_gettop(L) != 2) {
        LuaArgError("LM_GetRandomNumber");
        // Returning 1 hands back only the top value, so the script receives this 0 whatever the
        // error helper pushed.
        lua_pushinteger(L, 0);
        return 1;
    }
    const int tLow = LuaArgInt(L, 1);
    const int tHigh = LuaArgInt(L, 2);
    // An empty or inverted range answers the low bound rather than dividing by zero.
    const int64_t tRange = static_cast<int64_t>(tHigh) - tLow + 1;
    if (tRange < 1) {
        lua_pushinteger(L, tLow);
        return 1;
    }
    // Both bounds can come up: for 3 and 7 the range is 5, the remainder runs from 0 to 4, and the
    // result from 3 to 7.
    lua_pushinteger(L, static_cast<lua_Integer>(tLow + rand() % tRange));
    return 1;
}

int Hook_LM_SetSilenceFlag(lua_State* L)
{
    // There is no count check, so a call without an argument reads as false and turns the messages
    // back on.
    LuaManager::xFailSilently = LuaArgBool(L, 1);
    return 0;
}

int Hook_LM_GetCallStack(lua_State* L)
{
    LuaManager* tManager = LuaManager::Fetch();
    // A missing depth reads as 0, which asks for the newest entry.
    const char* tEntry = tManager ? tManager->GetCallStack(LuaArgInt(L, 1)) : nullptr;
    if (!tEntry) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushstring(L, tEntry);
    return 1;
}

int Hook_LM_BootTarballMode(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("LM_BootTarballMode");
    LuaManager* tManager = LuaManager::Fetch();
    if (tManager) tManager->SetTarballMode(LuaArgString(L, 1));
    return 0;
}

int Hook_LM_StartTimer(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("LM_StartTimer");
    LuaManager* tManager = LuaManager::Fetch();
    if (tManager) tManager->AddTimer(LuaArgString(L, 1));
    return 0;
}

int Hook_LM_CheckTimer(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("LM_CheckTimer");
    LuaManager* tManager = LuaManager::Fetch();
    lua_pushnumber(L, tManager ? tManager->CheckTimer(LuaArgString(L, 1)) : 0.0f);
    return 1;
}

int Hook_LM_FinishTimer(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("LM_FinishTimer");
    LuaManager* tManager = LuaManager::Fetch();
    lua_pushnumber(L, tManager ? tManager->FinishTimer(LuaArgString(L, 1)) : 0.0f);
    return 1;
}

int Hook_LM_ExecuteScript(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("LM_ExecuteScript");
    LuaManager* tManager = LuaManager::Fetch();
    if (!tManager) return 0;

    // The path is copied: the run below may replace everything on this stack's
    // view of the argument list, and a path argument must outlive it.
    char* tPath = nullptr;
    KEST_MEMORY_HERE();
    ResetString(tPath, LuaArgString(L, 1));

    // The path is not part of the list: a call with a path and two more values declares 2 and adds
    // stack positions 2 and 3. The size is set before anything is added.
    tManager->SetArgumentListSize(tArgs - 1);
    for (int i = 2; i <= tArgs; i++) tManager->AddArgument(LuaArgString(L, i));
    tManager->ExecuteLuaFileBypass(tPath);
    free(tPath);
    return 0;
}

int Hook_LM_GetNumOfArgs(lua_State* L)
{
    LuaManager* tManager = LuaManager::Fetch();
    // This is the declared size of the list, not a count of the arguments added so far.
    lua_pushinteger(L, tManager ? tManager->GetTotalScriptArguments() : 0);
    return 1;
}

int Hook_LM_GetScriptArgument(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) {
        LuaArgError("LM_GetScriptArgument");
        lua_pushstring(L, "NULL");
        return 1;
    }
    LuaManager* tManager = LuaManager::Fetch();
    const char* tText = tManager ? tManager->GetScriptArgument(LuaArgInt(L, 1)) : nullptr;
    // The number of arguments picks the result type. With the index alone the script gets the
    // text, or nil when there is none; a second argument of any value, even nil, asks for a
    // number.
    if (tArgs == 1) {
        if (tText) lua_pushstring(L, tText);
        else lua_pushnil(L);
        return 1;
    }
    // atof reads the leading number, so "12.5abc" gives 12.5, while text that starts with no
    // number gives 0.
    lua_pushnumber(L, tText ? static_cast<float>(atof(tText)) : 0.0f);
    return 1;
}

int Hook_LM_NewMacro(lua_State* L)
{
    if (lua_gettop(L) < 2) return LuaArgError("LM_NewMacro");
    LuaManager* tManager = LuaManager::Fetch();
    if (tManager) tManager->CreateMacro(LuaArgString(L, 1), LuaArgString(L, 2));
    return 0;
}

int Hook_LM_AppendMacro(lua_State* L)
{
    if (lua_gettop(L) < 2) return LuaArgError("LM_AppendMacro");
    LuaManager* tManager = LuaManager::Fetch();
    if (tManager) tManager->AppendMacro(LuaArgString(L, 1), LuaArgString(L, 2));
    return 0;
}

int Hook_LM_Call(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("LM_Call");
    LuaManager* tManager = LuaManager::Fetch();
    if (!tManager) return 0;

    tManager->ClearMacroArguments();
    // Stack position 2 becomes macro slot 0, hence i - 2 in the message. A nil still takes up a
    // slot: with "a", nil, "b" after the name, %0 expands to a, %1 to NULL and %2 to b.
    for (int i = 2; i <= tArgs; i++) {
        const char* tText = LuaArgString(L, i);
        tManager->AppendMacroArgument(tText);
        DebugManager::ForcePrint("Lua arg %i = %s\n", i - 2, tText ? tText : "NULL");
    }
    char* tName = nullptr;
    KEST_MEMORY_HERE();
    ResetString(tName, LuaArgString(L, 1));
    // CallMacro expands the whole text before running it, so a macro that itself uses LM_Call can
    // replace the argument list without altering its own expanded code.
    tManager->CallMacro(tName);
    free(tName);
    return 0;
}

// A new script function needs an entry here, above the null pair that ends the table.
const LuaFunctionEntry cxLuaManagerFunctions[] = {
    { "LM_GetSystemLibrary", Hook_LM_GetSystemLibrary },
    { "LM_GetSystemOS", Hook_LM_GetSystemOS },
    { "LM_SetAlternateDirectory", Hook_LM_SetAlternateDirectory },
    { "LM_GetRandomNumber", Hook_LM_GetRandomNumber },
    { "LM_SetSilenceFlag", Hook_LM_SetSilenceFlag },
    { "LM_GetCallStack", Hook_LM_GetCallStack },
    { "LM_BootTarballMode", Hook_LM_BootTarballMode },
    { "LM_StartTimer", Hook_LM_StartTimer },
    { "LM_CheckTimer", Hook_LM_CheckTimer },
    { "LM_FinishTimer", Hook_LM_FinishTimer },
    { "LM_ExecuteScript", Hook_LM_ExecuteScript },
    { "LM_GetNumOfArgs", Hook_LM_GetNumOfArgs },
    { "LM_GetScriptArgument", Hook_LM_GetScriptArgument },
    { "LM_NewMacro", Hook_LM_NewMacro },
    { "LM_AppendMacro", Hook_LM_AppendMacro },
    { "LM_Call", Hook_LM_Call },
    { nullptr, nullptr },
};

} // namespace

void LuaManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxLuaManagerFunctions);
}
