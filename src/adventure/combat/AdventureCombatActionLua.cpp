// Script functions of AdventureCombatAction, acting on the active ability. So far
// ACA_GetProperty answers "Dummy" and ACA_SetProperty sets the description; the
// other ability properties come with the abilities themselves.
#include "adventure/combat/AdventureCombatAction.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

AdventureCombatAction* ActiveAbility()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(AdventureCombatAction::cxTypeCode)) return nullptr;
    return static_cast<AdventureCombatAction*>(rLibrary->GetActiveObject());
}

int Get_Dummy(lua_State*, void*)
{
    return 0;
}

const LuaPropertyTable& GetGetTable()
{
    static const LuaPropertyTable xTable("ACA_GetProperty", { { "Dummy", 1, Get_Dummy } });
    return xTable;
}

int Hook_ACA_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ACA_GetProperty");
    AdventureCombatAction* rAbility = ActiveAbility();
    if (!rAbility) return LuaTypeError("ACA_GetProperty");
    return GetGetTable().Dispatch(L, rAbility);
}

int Set_Description(lua_State* L, void* pSubject)
{
    static_cast<AdventureCombatAction*>(pSubject)->SetDescription(LuaArgString(L, 2));
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    static const LuaPropertyTable xTable("ACA_SetProperty", { { "Description", 2, Set_Description } });
    return xTable;
}

int Hook_ACA_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ACA_SetProperty");
    AdventureCombatAction* rAbility = ActiveAbility();
    if (!rAbility) return LuaTypeError("ACA_SetProperty");
    return GetSetTable().Dispatch(L, rAbility);
}

const LuaFunctionEntry cxActionFunctions[] = {
    { "ACA_SetProperty", Hook_ACA_SetProperty },
    { "ACA_GetProperty", Hook_ACA_GetProperty },
    { nullptr, nullptr },
};

} // namespace

void AdventureCombatAction::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxActionFunctions);
}
