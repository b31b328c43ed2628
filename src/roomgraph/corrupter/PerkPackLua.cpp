// Script functions of PerkPack: Perk_Register, Perk_GetProperty, Perk_SetProperty,
// Perk_Unlock and Perk_ClearList.
#include "roomgraph/corrupter/PerkPack.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Any key or count that fits no row is reported as matching no property.
int ReportNoMatch(lua_State*, const char* pFunction, const char* pProperty, int)
{
    return LuaPropertyNoMatchError(pFunction, pProperty);
}

// Gives the active object only when it carries the perk type code, so the cast below cannot be
// applied to another kind of object. Callers report null as a type error.
PerkPack* ActivePerk()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(PerkPack::cxTypeCode)) return nullptr;
    return static_cast<PerkPack*>(rLibrary->GetActiveObject());
}

int Hook_Perk_Register(lua_State* L)
{
    // The stack is pushed first: the calling script pops it whatever happens.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("Perk_Register", L);
    PerkPack* nPerk = new PerkPack();
    // SetName ignores a null text, in which case the perk keeps the default name from its
    // constructor and is filed under that.
    nPerk->SetName(LuaArgString(L, 1));
    if (rLibrary) {
        // Replaces the entry pushed at the start with the perk, so the stack is one deeper than
        // before the call and the script can go on to Perk_SetProperty directly.
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(nPerk);
    }
    // From here on the list holds the perk and the function to destroy it with; ClearPerkList is
    // what takes that ownership back.
    PerkPack::GetPerkList()->AddElementAsTail(nPerk->GetName(), nPerk, RootObject::DeleteThis);
    return 0;
}

int Get_Name(lua_State* L, void* pSubject)
{
    lua_pushstring(L, static_cast<PerkPack*>(pSubject)->GetName());
    return 1;
}

int Get_MaxUnlocks(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, static_cast<PerkPack*>(pSubject)->GetUnlocksMax());
    return 1;
}

const LuaPropertyTable& GetGetTable()
{
    // Made once, on first use. Counts include the property name, so both reads take exactly one
    // argument.
    static const LuaPropertyTable xTable = LuaPropertyTable("Perk_GetProperty",
                                         {
                                             { "Name", 1, Get_Name },
                                             { "Max Unlocks", 1, Get_MaxUnlocks },
                                         }).SetMissHandler(ReportNoMatch);
    return xTable;
}

int Hook_Perk_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Perk_GetProperty");
    PerkPack* rPerk = ActivePerk();
    if (!rPerk) return LuaTypeError("Perk_GetProperty");
    return GetGetTable().Dispatch(L, rPerk);
}

int Set_Cost(lua_State* L, void* pSubject)
{
    static_cast<PerkPack*>(pSubject)->SetCost(LuaArgInt(L, 2));
    return 0;
}

int Set_MaxUnlocks(lua_State* L, void* pSubject)
{
    // Can also reduce the unlocks already made, since SetMaxUnlocks caps the count: a perk
    // unlocked 5 times and set to 3 here counts as unlocked 3 times.
    static_cast<PerkPack*>(pSubject)->SetMaxUnlocks(LuaArgInt(L, 2));
    return 0;
}

int Set_UnlockScript(lua_State* L, void* pSubject)
{
    static_cast<PerkPack*>(pSubject)->SetUnlockScript(LuaArgString(L, 2));
    return 0;
}

int Set_Description(lua_State* L, void* pSubject)
{
    static_cast<PerkPack*>(pSubject)->SetDescription(LuaArgString(L, 2));
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    // There is no row for the name: through these functions a perk keeps the name it was
    // registered with, which is the key Perk_Unlock searches by.
    static const LuaPropertyTable xTable = LuaPropertyTable("Perk_SetProperty",
                                         {
                                             { "Cost", 2, Set_Cost },
                                             { "Max Unlocks", 2, Set_MaxUnlocks },
                                             { "Unlock Script", 2, Set_UnlockScript },
                                             { "Description", 2, Set_Description },
                                         }).SetMissHandler(ReportNoMatch);
    return xTable;
}

int Hook_Perk_SetProperty(lua_State* L)
{
    // The count is tested first because the dispatch needs at least a property name; a wrong count
    // above zero is left to the table, which reports it as no match.
    if (lua_gettop(L) < 1) return LuaArgError("Perk_SetProperty");
    PerkPack* rPerk = ActivePerk();
    if (!rPerk) return LuaTypeError("Perk_SetProperty");
    return GetSetTable().Dispatch(L, rPerk);
}

// Works on the perk named in the argument and not on the active one, so the caller need not push
// anything. The name has to match in case as well.
int Hook_Perk_Unlock(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Perk_Unlock");
    const char* rName = LuaArgString(L, 1);
    PerkPack* rPerk = PerkPack::GetPerkByName(rName);
    if (!rPerk) {
        // An unknown name is only printed and the script carries on. The replacement text keeps a
        // null pointer out of the %s conversion.
        DebugManager::ForcePrint("Perk_Unlock: Error, no perk found %s\n", rName ? rName : "(null)");
        return 0;
    }
    // Does nothing at the maximum, and the script gets no result that would tell it so. No magic
    // points are taken, so a script that sells perks has to handle the price itself.
    rPerk->Unlock();
    return 0;
}

int Hook_Perk_ClearList(lua_State*)
{
    // The perks leave the list during this call, but the objects go to the garbage queue, so a
    // perk whose script is calling is not destroyed under it.
    PerkPack::ClearPerkList();
    return 0;
}

// Registration reads up to the row of nulls, so new functions go above it.
const LuaFunctionEntry cxFunctions[] = {
    { "Perk_Register", Hook_Perk_Register },
    { "Perk_GetProperty", Hook_Perk_GetProperty },
    { "Perk_SetProperty", Hook_Perk_SetProperty },
    { "Perk_Unlock", Hook_Perk_Unlock },
    { "Perk_ClearList", Hook_Perk_ClearList },
    { nullptr, nullptr },
};

} // namespace

void PerkPack::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
