// Script functions of AdventureCombatUI: so far the party ones (AC_CreatePartyMember,
// AC_PushPartyMember) and the party and memory-cursor keys of AC_GetProperty and
// AC_SetProperty.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

AdventureCombatUI* Subject(void* pSubject)
{
    return static_cast<AdventureCombatUI*>(pSubject);
}

// --- AC_GetProperty ---

int Get_IsCharacterInParty(lua_State* L, void* pSubject)
{
    lua_pushboolean(L, Subject(pSubject)->IsCharacterInActiveParty(LuaArgString(L, 2)));
    return 1;
}
int Get_CharacterPartySlot(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetSlotOfPartyCharacter(LuaArgString(L, 2)));
    return 1;
}
int Get_CharacterInSlot(lua_State* L, void* pSubject)
{
    const char* tName = Subject(pSubject)->GetNameOfCharacterInSlot(LuaArgInt(L, 2));
    lua_pushstring(L, tName ? tName : "Null");
    return 1;
}
int Get_DoesCharacterExist(lua_State* L, void* pSubject)
{
    lua_pushboolean(L, Subject(pSubject)->DoesCharacterExist(LuaArgString(L, 2)));
    return 1;
}
int Get_IsMemoryCursor(lua_State* L, void* pSubject)
{
    lua_pushboolean(L, Subject(pSubject)->IsMemoryCursor());
    return 1;
}

const LuaPropertyTable& GetGetTable()
{
    static const LuaPropertyTable xTable("AC_GetProperty", {
                                                               // --- Party ---
                                                               { "Is Character In Party", 2, Get_IsCharacterInParty },
                                                               { "Character Party Slot", 2, Get_CharacterPartySlot },
                                                               { "Character In Slot", 2, Get_CharacterInSlot },
                                                               { "Does Character Exist", 2, Get_DoesCharacterExist },
                                                               // --- Options ---
                                                               { "Is Memory Cursor", 2, Get_IsMemoryCursor },
                                                           });
    return xTable;
}

// --- AC_SetProperty ---

int Set_SetParty(lua_State* L, void* pSubject)
{
    Subject(pSubject)->ActivateMember(LuaArgString(L, 3), LuaArgInt(L, 2));
    return 0;
}
int Set_RestoreParty(lua_State*, void* pSubject)
{
    Subject(pSubject)->RestoreParty();
    return 0;
}
int Set_MemoryCursor(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetMemoryCursor(LuaArgBool(L, 2));
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    static const LuaPropertyTable xTable("AC_SetProperty", {
                                                               // --- Party ---
                                                               { "Set Party", 3, Set_SetParty },
                                                               { "Restore Party", 1, Set_RestoreParty },
                                                               // --- Options ---
                                                               { "Memory Cursor", 2, Set_MemoryCursor },
                                                           });
    return xTable;
}

int Hook_AC_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("AC_GetProperty");
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (!rCombat) return LuaTypeError("AC_GetProperty");
    return GetGetTable().Dispatch(L, rCombat);
}

int Hook_AC_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("AC_SetProperty");
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (!rCombat) return LuaTypeError("AC_SetProperty");
    return GetSetTable().Dispatch(L, rCombat);
}

// --- Party members ---

// One argument: a roster character; a second argument of any kind: an archived one.
int Hook_AC_CreatePartyMember(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity();
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("AC_CreatePartyMember");
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (!rCombat) return LuaTypeError("AC_CreatePartyMember");
    AdventureCombatEntity* nEntity = new AdventureCombatEntity();
    nEntity->SetName(LuaArgString(L, 1));
    if (rLibrary) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(nEntity);
    }
    if (tArgs == 1) rCombat->RegisterPartyCharacter(nEntity);
    else rCombat->RegisterArchivedCharacter(nEntity);
    return 0;
}

// (name): roster, then archive. (index, any): the index-th occupied active slot.
int Hook_AC_PushPartyMember(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity();
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("AC_PushPartyMember");
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (!rCombat) return 0;
    AdventureCombatEntity* rMember =
        tArgs == 1 ? rCombat->GetPartyMemberS(LuaArgString(L, 1)) : rCombat->GetPartyMember(LuaArgInt(L, 1));
    if (rLibrary && rMember) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(rMember);
    }
    return 0;
}

const LuaFunctionEntry cxCombatFunctions[] = {
    { "AC_GetProperty", Hook_AC_GetProperty },
    { "AC_SetProperty", Hook_AC_SetProperty },
    { "AC_CreatePartyMember", Hook_AC_CreatePartyMember },
    { "AC_PushPartyMember", Hook_AC_PushPartyMember },
    { nullptr, nullptr },
};

} // namespace

void AdventureCombatUI::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxCombatFunctions);
}
