// Script functions of AdventureMenu: so far AM_SetProperty with the gem-cutter
// script path; AM_SetGemcutterProperty lives with the gem cutter.
#include "adventure/inventory/AdventureMenu.h"

#include "core/base/Common.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Argument 1 names the property, so the path is argument 2, which agrees with the 2 in the table
// entry below.
int Set_GemResolveScript(lua_State* L, void*)
{
    ResetString(AdventureMenu::xGemcutterResolveScript, LuaArgString(L, 2));
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    // A function-local static is built on the first call and reused by later ones.
    static const LuaPropertyTable xTable("AM_SetProperty", { { "Gem Resolve Script", 2, Set_GemResolveScript } });
    return xTable;
}

int Hook_AM_SetProperty(lua_State* L)
{
    // Without an argument there is no property name to dispatch on.
    if (lua_gettop(L) < 1) return LuaArgError("AM_SetProperty");
    return GetSetTable().Dispatch(L, nullptr);
}

// The pair of nulls ends the table.
const LuaFunctionEntry cxMenuFunctions[] = {
    { "AM_SetProperty", Hook_AM_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void AdventureMenu::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxMenuFunctions);
    HookGemcutterToLuaState(pLuaState);
}
