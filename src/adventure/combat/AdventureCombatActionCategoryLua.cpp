// Script functions of AdventureCombatActionCategory: ACAC_GetProperty and
// ACAC_SetProperty, acting on the active category or ability.
#include "adventure/combat/AdventureCombatActionCategory.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Lets scripts read and change the active category or ability through two Lua functions that take
// a property name as their first argument. Each one checks that an argument is present, fetches
// the active object from DataLibrary and hands it to a property table, which pairs names with
// small handlers. The handlers receive the object as an untyped pointer, cast it back here and
// forward the remaining Lua arguments to the matching category method. A script must therefore
// have made an entry active before using either function.
AdventureCombatActionCategory* Subject(void* pSubject)
{
    return static_cast<AdventureCombatActionCategory*>(pSubject);
}

// The type check has to come before the cast, because the active object may be of another kind.
// Null means no library or no suitable active object, and the callers report that as a type error.
AdventureCombatActionCategory* ActiveCategory()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(AdventureCombatActionCategory::cxTypeCode)) return nullptr;
    return static_cast<AdventureCombatActionCategory*>(rLibrary->GetActiveObject());
}

int Get_Name(lua_State* L, void* pSubject)
{
    lua_pushstring(L, Subject(pSubject)->GetName());
    // The return value is the number of results left on the Lua stack, here the name.
    return 1;
}

// The table is a function-local static, built on the first call and reused afterwards.
const LuaPropertyTable& GetGetTable()
{
    static const LuaPropertyTable xTable("ACAC_GetProperty", { { "Name", 1, Get_Name } });
    return xTable;
}

int Hook_ACAC_GetProperty(lua_State* L)
{
    // Arguments are checked before the active object, so a call with neither reports the argument
    // error.
    if (lua_gettop(L) < 1) return LuaArgError("ACAC_GetProperty");
    AdventureCombatActionCategory* rCategory = ActiveCategory();
    if (!rCategory) return LuaTypeError("ACAC_GetProperty");
    // The pointer passed on has exactly the type that Subject casts back to, which keeps the round
    // trip through void* valid.
    return GetGetTable().Dispatch(L, rCategory);
}

// Defines one handler per setter. The call expression is pasted in after rCategory and L are
// declared, so it can use both names; commas inside its parentheses do not split the macro
// argument. Returning 0 tells Lua there are no results.
#define ACAC_SETTER(pHandler, pCall)                  \
    int pHandler(lua_State* L, void* pSubject)        \
    {                                                 \
        AdventureCombatActionCategory* rCategory = Subject(pSubject); \
        pCall;                                        \
        return 0;                                     \
    }

// Values start at argument 2, since argument 1 is the property name.
ACAC_SETTER(Set_Description, rCategory->SetDescription(LuaArgString(L, 2)))
ACAC_SETTER(Set_ExtendedDescription, rCategory->SetExtendedDescription(LuaArgString(L, 2)))
ACAC_SETTER(Set_GreyedInState, rCategory->AddGreyedState(LuaArgString(L, 2)))
ACAC_SETTER(Set_HiddenInState, rCategory->AddHiddenState(LuaArgString(L, 2)))
ACAC_SETTER(Set_VisibleInState, rCategory->RemoveModifiedState(LuaArgString(L, 2)))
ACAC_SETTER(Set_UIPosition, rCategory->SetUIRenderPos(LuaArgInt(L, 2), LuaArgInt(L, 3)))
ACAC_SETTER(Set_BackingImage, rCategory->SetBackingImg(LuaArgString(L, 2)))
ACAC_SETTER(Set_ComboImage, rCategory->SetComboImg(LuaArgString(L, 2)))
ACAC_SETTER(Set_DisplayImage, rCategory->SetMainImg(LuaArgString(L, 2)))
ACAC_SETTER(Set_LinkCooldownWith, rCategory->AddCooldownLink(LuaArgString(L, 2)))
ACAC_SETTER(Set_ClearCooldownWith, rCategory->AddCooldownClearingLink(LuaArgString(L, 2)))
ACAC_SETTER(Set_ClearEffect, rCategory->AddEffectCancel(LuaArgString(L, 2)))

#undef ACAC_SETTER

const LuaPropertyTable& GetSetTable()
{
    // The number in each row counts the property name as well as the values: "UI Position" has 3
    // for name, column and row. Calling ACAC_SetProperty("UI Position", 2, 1) thus places the
    // entry in column 2, row 1. Keep it in step with the highest argument index its handler reads.
    static const LuaPropertyTable xTable("ACAC_SetProperty", {
                                                                 { "Description", 2, Set_Description },
                                                                 { "Extended Description", 2, Set_ExtendedDescription },
                                                                 { "Greyed In State", 2, Set_GreyedInState },
                                                                 { "Hidden In State", 2, Set_HiddenInState },
                                                                 { "Visible In State", 2, Set_VisibleInState },
                                                                 { "UI Position", 3, Set_UIPosition },
                                                                 { "Backing Image", 2, Set_BackingImage },
                                                                 { "Combo Image", 2, Set_ComboImage },
                                                                 { "Display Image", 2, Set_DisplayImage },
                                                                 { "Link Cooldown With", 2, Set_LinkCooldownWith },
                                                                 { "Clear Cooldown With", 2, Set_ClearCooldownWith },
                                                                 { "Clear Effect", 2, Set_ClearEffect },
                                                             });
    return xTable;
}

int Hook_ACAC_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ACAC_SetProperty");
    AdventureCombatActionCategory* rCategory = ActiveCategory();
    if (!rCategory) return LuaTypeError("ACAC_SetProperty");
    return GetSetTable().Dispatch(L, rCategory);
}

// The array is passed on without a length, so the null pair marks its end and must stay last.
const LuaFunctionEntry cxCategoryFunctions[] = {
    { "ACAC_GetProperty", Hook_ACAC_GetProperty },
    { "ACAC_SetProperty", Hook_ACAC_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void AdventureCombatActionCategory::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxCategoryFunctions);
}
