// Script functions of AdventureCombatUI: AC_Construct, AC_GetProperty, AC_SetProperty,
// AC_CreatePartyMember, AC_CreateEnemy and AC_PushPartyMember.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "core/script/ScriptNumbers.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "core/base/Common.h"

#include <strings.h>

namespace {

// The property tables pass their subject as an untyped pointer. Both hooks dispatch with the
// AdventureCombatUI they have just fetched, so this cast is valid only while a handler is reached
// through those tables.
AdventureCombatUI* Subject(void* pSubject)
{
    return static_cast<AdventureCombatUI*>(pSubject);
}

// --- AC_GetProperty ---

int Get_IsCharacterInParty(lua_State* L, void* pSubject)
{
    // Argument 1 is the property name that selected this handler, so a property's own arguments
    // start at index 2. The returned 1 tells Lua how many pushed values to hand back to the
    // script.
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
    // A slot without a name gives the script the string "Null" rather than nil, because
    // lua_pushstring turns a null pointer into nil. Scripts can therefore compare the result as
    // text in either case.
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

// --- Running combat ---
int Get_TotalDefeatTags(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetTotalDefeatTags());
    return 1;
}
int Get_IsDefeatTagPresent(lua_State* L, void* pSubject)
{
    lua_pushboolean(L, Subject(pSubject)->IsDefeatTagPresent(LuaArgString(L, 2)));
    return 1;
}
int Get_GetDefeatTag(lua_State* L, void* pSubject)
{
    // Unlike the slot query above, the pointer goes to Lua unchanged, so a null tag would reach
    // the script as nil and not as "Null".
    lua_pushstring(L, Subject(pSubject)->GetDefeatTag(LuaArgInt(L, 2)));
    return 1;
}

// The table is a function-local static: it is built on the first call and the same object serves
// every later one. The number beside a name counts the property name too, so "Character Party
// Slot" with 2 means the name plus one argument.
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
                                                               // --- Running combat ---
                                                               { "Total Defeat Tags", 1, Get_TotalDefeatTags },
                                                               { "Is Defeat Tag Present", 2, Get_IsDefeatTagPresent },
                                                               { "Get Defeat Tag", 2, Get_GetDefeatTag },
                                                           });
    return xTable;
}

// --- AC_SetProperty ---

int Set_SetParty(lua_State* L, void* pSubject)
{
    // The script gives the slot first and the character second, while ActivateMember takes them
    // the other way round. A call with "Set Party", 2 and a name therefore becomes
    // ActivateMember(name, 2).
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

// --- Running combat ---
// "Null" in any case clears a path.
void SetStaticPath(char*& rTarget, const char* pPath)
{
    // The null test must come first, because strcasecmp may not be given a null pointer.
    // strcasecmp returns 0 on a match, so "null" or "NULL" passes nullptr on to ResetString, while
    // any other text, an empty one included, is passed on as the path.
    ResetString(rTarget, (pPath && strcasecmp(pPath, "Null")) ? pPath : nullptr);
}
int Set_RetreatPath(lua_State* L, void*)
{
    // The four path properties write static members of the class, which is why their handlers
    // ignore the subject. The hook still fetches the UI before it dispatches, so a script can set
    // them only once that object exists.
    SetStaticPath(AdventureCombatUI::xRetreatScript, LuaArgString(L, 2));
    return 0;
}
int Set_DefaultRetreatPath(lua_State* L, void*)
{
    SetStaticPath(AdventureCombatUI::xDefaultRetreatScript, LuaArgString(L, 2));
    return 0;
}
int Set_DialoguePath(lua_State* L, void*)
{
    SetStaticPath(AdventureCombatUI::xCombatDialogueResolve, LuaArgString(L, 2));
    return 0;
}
int Set_CutscenePath(lua_State* L, void*)
{
    SetStaticPath(AdventureCombatUI::xCutsceneFolderPath, LuaArgString(L, 2));
    return 0;
}
int Set_DefaultMusic(lua_State* L, void* pSubject)
{
    float tStart = 0.0f;
    // The start position is argument 3 and the track argument 2. When the position can't be read
    // as a finite number the setter is not called at all, so the music already set stays as it
    // was.
    if (script_numbers::ReadFiniteFloat(L, 3, "AC_SetProperty", "Default Music", tStart)) Subject(pSubject)->SetDefaultMusic(LuaArgString(L, 2), tStart);
    return 0;
}
int Set_NextMusicOverride(lua_State* L, void* pSubject)
{
    float tStart = 0.0f;
    // Same rule as for the default music: a bad start position drops the whole request, track
    // included, rather than starting from 0.
    if (script_numbers::ReadFiniteFloat(L, 3, "AC_SetProperty", "Next Music Override", tStart)) Subject(pSubject)->SetMusicOverride(LuaArgString(L, 2), tStart);
    return 0;
}
int Set_Activate(lua_State*, void* pSubject)
{
    Subject(pSubject)->Activate();
    return 0;
}
int Set_Unlosable(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetUnlosableFlag(LuaArgBool(L, 2));
    return 0;
}
int Set_Unwinnable(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetUnwinnableFlag(LuaArgBool(L, 2));
    return 0;
}
int Set_Unretreatable(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetUnretreatableFlag(LuaArgBool(L, 2));
    return 0;
}
int Set_VictoryScript(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetVictoryScript(LuaArgString(L, 2));
    return 0;
}
int Set_DefeatScript(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetDefeatScript(LuaArgString(L, 2));
    return 0;
}
int Set_NoPostChat(lua_State*, void* pSubject)
{
    // The property takes no value and can only raise the flag; nothing in this table passes false
    // to lower it again.
    Subject(pSubject)->SetPostChatFlag(true);
    return 0;
}
int Set_NextEnemyReinforces(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetNextEnemyReinforcementTurns(LuaArgInt(L, 2));
    return 0;
}
int Set_AutoDoctorBag(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetAutoDoctorBag(LuaArgBool(L, 2));
    return 0;
}
int Set_LeftTurnOrder(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetLeftTurnOrder(LuaArgBool(L, 2));
    return 0;
}
int Set_TouristMode(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetTouristMode(LuaArgBool(L, 2));
    return 0;
}

// Built once on first use, like the table for reading. Counts include the property name: "Set
// Party" has 3 for the name, slot and character, and "Activate" has 1 because the name is all it
// needs. A handler must not read an argument beyond its count.
const LuaPropertyTable& GetSetTable()
{
    static const LuaPropertyTable xTable("AC_SetProperty", {
                                                               // --- Party ---
                                                               { "Set Party", 3, Set_SetParty },
                                                               { "Restore Party", 1, Set_RestoreParty },
                                                               // --- Options ---
                                                               { "Memory Cursor", 2, Set_MemoryCursor },
                                                               // --- Running combat ---
                                                               { "Retreat Path", 2, Set_RetreatPath },
                                                               { "Default Retreat Path", 2, Set_DefaultRetreatPath },
                                                               { "Dialogue Path", 2, Set_DialoguePath },
                                                               { "Cutscene Path", 2, Set_CutscenePath },
                                                               { "Default Music", 3, Set_DefaultMusic },
                                                               { "Next Music Override", 3, Set_NextMusicOverride },
                                                               { "Activate", 1, Set_Activate },
                                                               { "Unlosable", 2, Set_Unlosable },
                                                               { "Unwinnable", 2, Set_Unwinnable },
                                                               { "Unretreatable", 2, Set_Unretreatable },
                                                               { "Victory Script", 2, Set_VictoryScript },
                                                               { "Defeat Script", 2, Set_DefeatScript },
                                                               { "No Post Chat", 1, Set_NoPostChat },
                                                               { "Next Enemy Reinforces", 2, Set_NextEnemyReinforces },
                                                               { "Auto Doctor Bag", 2, Set_AutoDoctorBag },
                                                               { "Left Turn Order", 2, Set_LeftTurnOrder },
                                                               { "Tourist Mode", 2, Set_TouristMode },
                                                           });
    return xTable;
}

int Hook_AC_GetProperty(lua_State* L)
{
    // The property name itself is required, so an empty call is refused before the UI is even
    // looked up.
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
    // The UI is fetched anew on each call instead of being kept, so the handlers work on the
    // object that exists at that moment. The dispatcher's result is the count of values returned
    // to Lua, which is 0 for these handlers.
    return GetSetTable().Dispatch(L, rCombat);
}

// --- Party members ---

// One argument: a roster character; a second argument of any kind: an archived one.
int Hook_AC_CreatePartyMember(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // An entry without an entity is pushed before any check, so the active-entity stack has grown
    // by one on each way out, the error returns included. The success path below swaps that entry
    // and does not add a second.
    if (rLibrary) rLibrary->PushActiveEntity();
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("AC_CreatePartyMember");
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (!rCombat) return LuaTypeError("AC_CreatePartyMember");
    AdventureCombatEntity* nEntity = new AdventureCombatEntity();
    // The name is set before registration, so the entity already carries it when the combat UI
    // receives it.
    nEntity->SetName(LuaArgString(L, 1));
    if (rLibrary) {
        // The empty entry is replaced by the new entity, which makes it the active one for the
        // script calls that follow. Dropping the pop would leave two entries for one call.
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(nEntity);
    }
    // Only the number of arguments matters here; the second one's value is never read. The raw
    // pointer is handed over and this function neither keeps nor deletes it.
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
    // A missing UI is no error here, unlike in the two functions that create an entity: the script
    // simply goes on with the empty entry on top of the stack.
    if (!rCombat) return 0;
    AdventureCombatEntity* rMember =
        tArgs == 1 ? rCombat->GetPartyMemberS(LuaArgString(L, 1)) : rCombat->GetPartyMember(LuaArgInt(L, 1));
    // When no member is found the empty entry stays on top, so the previously active entity does
    // not remain active by accident. The stack depth is the same whether or not the search
    // succeeds.
    if (rLibrary && rMember) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(rMember);
    }
    return 0;
}

int Hook_AC_Construct(lua_State*)
{
    // Without a UI the call does nothing and raises no error.
    if (AdventureCombatUI* rCombat = AdventureCombatUI::Fetch()) rCombat->Construct();
    return 0;
}

// Like a roster character, but flagged as an enemy and handed to the field (or held
// back as a reinforcement).
int Hook_AC_CreateEnemy(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // Same scheme as for party members: one entry is pushed first and later swapped for the enemy,
    // so success and failure leave the stack equally deep.
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("AC_CreateEnemy");
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (!rCombat) return LuaTypeError("AC_CreateEnemy");
    AdventureCombatEntity* nEntity = new AdventureCombatEntity();
    nEntity->SetName(LuaArgString(L, 1));
    // The flag is set before the entity is made active or registered, so neither step sees it as
    // an ordinary character.
    nEntity->FlagAsEnemy();
    if (rLibrary) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(nEntity);
    }
    // Registration comes last, when the name, the enemy flag and the active entry are all in
    // place. From here on the combat UI has the pointer.
    rCombat->RegisterEnemyCharacter(nEntity);
    return 0;
}

// The table is passed on without a length, so the pair of null pointers marks its end. New
// functions must be added above that pair.
const LuaFunctionEntry cxCombatFunctions[] = {
    { "AC_Construct", Hook_AC_Construct },
    { "AC_CreateEnemy", Hook_AC_CreateEnemy },
    { "AC_GetProperty", Hook_AC_GetProperty },
    { "AC_SetProperty", Hook_AC_SetProperty },
    { "AC_CreatePartyMember", Hook_AC_CreatePartyMember },
    { "AC_PushPartyMember", Hook_AC_PushPartyMember },
    { nullptr, nullptr },
};

} // namespace

void AdventureCombatUI::HookToLuaState(lua_State* pLuaState)
{
    // This is the one entry point to the code above; the functions become callable by scripts only
    // after it has run for their Lua state.
    RegisterLuaFunctionTable(pLuaState, cxCombatFunctions);
}
