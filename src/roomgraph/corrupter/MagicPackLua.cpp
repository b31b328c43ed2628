// Script functions of MagicPack: Magic_CreateSpell, Magic_ClearSpells,
// Magic_GetProperty, Magic_SetProperty and Magic_PushTarget.
#include "roomgraph/corrupter/MagicPack.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Any key or count that fits no row is reported as matching no property.
int ReportNoMatch(lua_State*, const char* pFunction, const char* pProperty, int)
{
    return LuaPropertyNoMatchError(pFunction, pProperty);
}

// Checks the type code before the cast, because scripts can make objects of other kinds active. A
// null result covers both a missing library and an active object that is no spell, and the callers
// turn it into a type error.
MagicPack* ActiveSpell()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(MagicPack::cxTypeCode)) return nullptr;
    return static_cast<MagicPack*>(rLibrary->GetActiveObject());
}

// With a library present, every path leaves one more entry on the active stack than before: the
// new spell on success, the entry pushed at the start when the name argument is missing.
int Hook_Magic_CreateSpell(lua_State* L)
{
    // The stack is pushed first: the calling script pops it whatever happens.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("Magic_CreateSpell", L);
    MagicPack* nSpell = new MagicPack();
    nSpell->SetName(LuaArgString(L, 1));
    if (rLibrary) {
        // Swaps the entry pushed above for the spell. Pushing without this pop would leave two
        // entries, and the script's single pop would not restore what was active before.
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(nSpell);
    }
    // The list is given RootObject::DeleteThis as the way to destroy the spell, so nothing here
    // deletes it afterwards. The entry is filed under the name the spell has at this moment.
    MagicPack::GetMagicList()->AddElementAsTail(nSpell->GetName(), nSpell, RootObject::DeleteThis);
    return 0;
}

int Hook_Magic_ClearSpells(lua_State*)
{
    MagicPack::ClearMagicList();
    return 0;
}

int Get_Name(lua_State* L, void* pSubject)
{
    lua_pushstring(L, static_cast<MagicPack*>(pSubject)->GetName());
    return 1;
}

const LuaPropertyTable& GetGetTable()
{
    // Built on the first call and shared by all later ones. The number in a row is the argument
    // count with the property name included, so a plain read has 1 and a write with one value has
    // 2.
    static const LuaPropertyTable xTable =
        LuaPropertyTable("Magic_GetProperty", { { "Name", 1, Get_Name } }).SetMissHandler(ReportNoMatch);
    return xTable;
}

int Hook_Magic_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Magic_GetProperty");
    MagicPack* rSpell = ActiveSpell();
    if (!rSpell) return LuaTypeError("Magic_GetProperty");
    return GetGetTable().Dispatch(L, rSpell);
}

int Set_Name(lua_State* L, void* pSubject)
{
    // Argument 1 is the property name that selected this row, so the value is argument 2. The same
    // holds for the other setters of the spell table.
    static_cast<MagicPack*>(pSubject)->SetName(LuaArgString(L, 2));
    return 0;
}

int Set_Description(lua_State* L, void* pSubject)
{
    static_cast<MagicPack*>(pSubject)->SetDescription(LuaArgString(L, 2));
    return 0;
}

int Set_Script(lua_State* L, void* pSubject)
{
    static_cast<MagicPack*>(pSubject)->SetScript(LuaArgString(L, 2));
    return 0;
}

int Set_Cost(lua_State* L, void* pSubject)
{
    static_cast<MagicPack*>(pSubject)->SetMPCost(LuaArgInt(L, 2));
    return 0;
}

int Set_ContextTargetFlags(lua_State* L, void* pSubject)
{
    // Only the low eight bits are kept; the cast through unsigned keeps negative numbers defined.
    const unsigned int tFlags = static_cast<unsigned int>(LuaArgInt(L, 2));
    // For example 257 is stored as 1, and -1 becomes 255, which sets all eight flags.
    static_cast<MagicPack*>(pSubject)->SetContextMenuFlags(static_cast<uint8_t>(tFlags & 0xFFu));
    return 0;
}

int Set_CastFromMenu(lua_State* L, void* pSubject)
{
    static_cast<MagicPack*>(pSubject)->SetCorrupterMenuFlag(LuaArgBool(L, 2));
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    static const LuaPropertyTable xTable = LuaPropertyTable("Magic_SetProperty",
                                         {
                                             { "Name", 2, Set_Name },
                                             { "Description", 2, Set_Description },
                                             { "Script", 2, Set_Script },
                                             { "Cost", 2, Set_Cost },
                                             { "Context Target Flags", 2, Set_ContextTargetFlags },
                                             { "Cast From Menu", 2, Set_CastFromMenu },
                                         }).SetMissHandler(ReportNoMatch);
    return xTable;
}

// "Can Target" is the verdict of a check: a script gives it whatever is active.
int Set_CanTarget(lua_State*, void*)
{
    // The flag belongs to the class and the subject is not used. This row can only raise it: a
    // script refuses a target by not making the call, so the flag has to be false before a check
    // starts.
    MagicPack::xCanTargetThis = true;
    return 0;
}

// Kept apart from the spell table because its row is dispatched with a null subject. A row that
// reads its subject must not be added here.
const LuaPropertyTable& GetVerdictTable()
{
    static const LuaPropertyTable xTable =
        LuaPropertyTable("Magic_SetProperty", { { "Can Target", 1, Set_CanTarget } }).SetMissHandler(ReportNoMatch);
    return xTable;
}

int Hook_Magic_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Magic_SetProperty");
    // Looked up before the active object is examined, so the verdict works when no spell is
    // active. The count takes part in the match: "Can Target" with an extra value is not found
    // here and goes on to the spell path.
    if (GetVerdictTable().Find(LuaArgString(L, 1), lua_gettop(L))) return GetVerdictTable().Dispatch(L, nullptr);
    MagicPack* rSpell = ActiveSpell();
    if (!rSpell) return LuaTypeError("Magic_SetProperty");
    return GetSetTable().Dispatch(L, rSpell);
}

int Hook_Magic_PushTarget(lua_State*)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // Pushes whatever target is currently recorded, without checking its type. The script has to
    // pop it again when done.
    if (rLibrary) rLibrary->PushActiveEntity(MagicPack::xrTargetObject);
    return 0;
}

// The row of nulls marks the end of the table and must stay last when functions are added.
const LuaFunctionEntry cxFunctions[] = {
    { "Magic_CreateSpell", Hook_Magic_CreateSpell },
    { "Magic_ClearSpells", Hook_Magic_ClearSpells },
    { "Magic_GetProperty", Hook_Magic_GetProperty },
    { "Magic_SetProperty", Hook_Magic_SetProperty },
    { "Magic_PushTarget", Hook_Magic_PushTarget },
    { nullptr, nullptr },
};

} // namespace

void MagicPack::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
