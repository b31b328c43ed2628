// Script functions of AdventureDebug: ADebug_SetProperty fills the static lists of
// warps, cutscenes, form handlers and script-checker folders.
#include "adventure/debug/AdventureDebug.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

#include <cstdlib>

namespace {

// Lets scripts fill the debug menu's static lists through one Lua function, which dispatches on a
// property name to the handlers here. The name is the first argument, so the handlers read their
// values from the second on. A script must send a list's total before its texts, because each
// total throws away the texts set earlier. Indices start at 0. The script checker paths need no
// total: they are appended until cleared.
int Set_WarpTotal(lua_State* L, void*)
{
    AdventureDebug::AllocateWarpDestinations(LuaArgInt(L, 2));
    return 0;
}

int Set_WarpDestination(lua_State* L, void*)
{
    AdventureDebug::SetWarpDestination(LuaArgInt(L, 2), LuaArgString(L, 3));
    return 0;
}

int Set_ScenesTotal(lua_State* L, void*)
{
    AdventureDebug::AllocateSceneListings(LuaArgInt(L, 2));
    return 0;
}

int Set_ScenePath(lua_State* L, void*)
{
    AdventureDebug::SetSceneListing(LuaArgInt(L, 2), LuaArgString(L, 3));
    return 0;
}

int Set_FormsTotal(lua_State* L, void*)
{
    AdventureDebug::AllocateFormHandlers(LuaArgInt(L, 2));
    return 0;
}

int Set_FormPath(lua_State* L, void*)
{
    AdventureDebug::SetFormHandler(LuaArgInt(L, 2), LuaArgString(L, 3));
    return 0;
}

int Set_ClearScriptHunter(lua_State*, void*)
{
    AdventureDebug::FetchScriptHunterPaths()->ClearList();
    return 0;
}

int Set_AddScriptHunterPath(lua_State* L, void*)
{
    const char* rPath = LuaArgString(L, 2);
    if (!rPath) return 0;
    char* tCopy = nullptr;
    ResetString(tCopy, rPath);
    // The list gets its own heap copy of the path. Every entry is named "X", as the page shows the
    // entry's data and not its name.
    if (tCopy) AdventureDebug::FetchScriptHunterPaths()->AddElementAsTail("X", tCopy);
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    // Built on the first call and kept. The numbers count the property name too: "Warp
    // Destination" takes 3, being name, index and text.
    static const LuaPropertyTable xTable("ADebug_SetProperty", {
        { "Warp Destinations Total", 2, Set_WarpTotal },
        { "Warp Destination", 3, Set_WarpDestination },
        { "Cutscenes Total", 2, Set_ScenesTotal },
        { "Cutscene Path", 3, Set_ScenePath },
        { "Forms Total", 2, Set_FormsTotal },
        { "Form Path", 3, Set_FormPath },
        { "Clear Script Hunter", 1, Set_ClearScriptHunter },
        { "Add Script Hunter Path", 2, Set_AddScriptHunterPath },
    });
    return xTable;
}

int Hook_ADebug_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ADebug_SetProperty");
    return GetSetTable().Dispatch(L, nullptr);
}

const LuaFunctionEntry cxADebugFunctions[] = {
    { "ADebug_SetProperty", Hook_ADebug_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void AdventureDebug::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxADebugFunctions);
}
