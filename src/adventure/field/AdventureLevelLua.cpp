// Script functions of AdventureLevel: so far AL_SetProperty with the item-list script path.
#include "adventure/field/AdventureLevel.h"

#include "core/base/Common.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

int Set_ItemPath(lua_State* L, void*)
{
    ResetString(AdventureLevel::xItemListPath, LuaArgString(L, 2));
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    static const LuaPropertyTable xTable("AL_SetProperty", { { "Item Path", 2, Set_ItemPath } },
                                         LuaPropertyTable::cxReportNoMatch);
    return xTable;
}

int Hook_AL_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("AL_SetProperty");
    return GetSetTable().Dispatch(L, nullptr);
}

const LuaFunctionEntry cxLevelFunctions[] = {
    { "AL_SetProperty", Hook_AL_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void AdventureLevel::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxLevelFunctions);
}
