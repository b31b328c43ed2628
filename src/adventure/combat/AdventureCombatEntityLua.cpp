// Script functions of AdventureCombatEntity: ACE_GetProperty, ACE_SetProperty,
// ACE_CreateAction, ACE_PushAction, ACE_RemoveAction, ACE_GetValue, ACE_SetValue.
// All act on the active object, which must be a combatant.
#include "adventure/combat/AdventureCombatEntity.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/Common.h"
#include "core/base/DataList.h"
#include "core/base/DebugManager.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

#include <cstdint>
#include <cstring>
#include <strings.h>

namespace {

// Handlers get the combatant as an untyped pointer. The cast holds because the hooks pass Dispatch
// the AdventureCombatEntity pointer returned by ActiveCombatant; a RootObject pointer sent through
// void* would skip any base-class address adjustment. The class-wide setters are dispatched with
// nullptr and so must not use this.
AdventureCombatEntity* Subject(void* pSubject)
{
    return static_cast<AdventureCombatEntity*>(pSubject);
}

// The type code is checked before the downcast because static_cast checks nothing at run time.
// Null covers both a missing library and an active object of another type, so callers need only
// one test before they report a type error.
AdventureCombatEntity* ActiveCombatant()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(AdventureCombatEntity::cxTypeCode)) return nullptr;
    return static_cast<AdventureCombatEntity*>(rLibrary->GetActiveObject());
}

// Null is a legal argument here and is passed on purpose by the failure paths of ACE_CreateAction
// and ACE_PushAction, which must leave an entry for the script to pop. Without a library nothing
// is pushed.
void PushActive(RootObject* pObject)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity(pObject);
}

// --- ACE_GetProperty ---

int Get_Name(lua_State* L, void* pSubject)
{
    // lua_pushstring turns a null pointer into nil, so the text "Null" keeps the result a string
    // for scripts that join or compare it.
    lua_pushstring(L, Subject(pSubject)->GetName() ? Subject(pSubject)->GetName() : "Null");
    return 1;
}

int Get_Level(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetLevel());
    return 1;
}

int Get_XPTotal(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetXP());
    return 1;
}

int Get_Health(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetHealth());
    return 1;
}

int Get_HealthMax(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetHealthMax());
    return 1;
}

// Argument 1 is the property key, so the ability name is argument 2. That is why this row carries
// a count of 2 in the table while plain reads such as "Health" carry 1.
int Get_HasAbility(lua_State* L, void* pSubject)
{
    lua_pushboolean(L, Subject(pSubject)->HasAbility(LuaArgString(L, 2)));
    return 1;
}

int Get_HasEffect(lua_State* L, void* pSubject)
{
    lua_pushboolean(L, Subject(pSubject)->IsEffectPresent(LuaArgString(L, 2)));
    return 1;
}

// Shared by both item slots. An empty slot gives the text "Null" rather than nil, in line with
// Get_Name.
int PushItemName(lua_State* L, const AdventureItem* pItem)
{
    lua_pushstring(L, pItem ? pItem->GetName() : "Null");
    return 1;
}

int Get_ItemInSlotA(lua_State* L, void* pSubject)
{
    return PushItemName(L, Subject(pSubject)->GetItemA());
}

int Get_ItemInSlotB(lua_State* L, void* pSubject)
{
    return PushItemName(L, Subject(pSubject)->GetItemB());
}

// The number in a row counts the script's arguments with the key included: ACE_GetProperty("Has
// Effect", name) is 2. A handler that starts reading a further argument needs its row raised to
// match. The table is a function-local static, so it is built on the first call and then reused.
const LuaPropertyTable& GetGetTable()
{
    static const LuaPropertyTable xTable("ACE_GetProperty", {
                                                                { "Name", 1, Get_Name },
                                                                { "Level", 1, Get_Level },
                                                                { "XP Total", 1, Get_XPTotal },
                                                                { "Health", 1, Get_Health },
                                                                { "Health Max", 1, Get_HealthMax },
                                                                { "Has Ability", 2, Get_HasAbility },
                                                                { "Has Effect", 2, Get_HasEffect },
                                                                { "Item In Slot A", 1, Get_ItemInSlotA },
                                                                { "Item In Slot B", 1, Get_ItemInSlotB },
                                                            });
    return xTable;
}

// The argument count is tested first, so a call with no key is reported as an argument error even
// when no combatant is active. The handler's return value goes back to Lua as the number of
// results it pushed.
int Hook_ACE_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ACE_GetProperty");
    AdventureCombatEntity* rEntity = ActiveCombatant();
    if (!rEntity) return LuaTypeError("ACE_GetProperty");
    return GetGetTable().Dispatch(L, rEntity);
}

// --- ACE_SetProperty: class-wide values, no combatant needed ---

int Set_UseAbility(lua_State* L, void*)
{
    ResetString(AdventureCombatEntity::xUseAction, LuaArgString(L, 2));
    return 0;
}

int Set_UseTarget(lua_State* L, void*)
{
    ResetString(AdventureCombatEntity::xUseTarget, LuaArgString(L, 2));
    return 0;
}

// Takes the level as argument 2 and its XP as argument 3, which with the key makes the count of 3
// in the table.
int Set_XPForLevel(lua_State* L, void*)
{
    AdventureCombatEntity::SetLevelXP(LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Set_ItemImagePath(lua_State* L, void*)
{
    ResetString(AdventureCombatEntity::xLastItemImagePath, LuaArgString(L, 2));
    return 0;
}

// Holds only keys whose handlers ignore the subject. A handler that calls Subject belongs in
// GetSetTable instead, since it would receive a null pointer from here.
const LuaPropertyTable& GetClassTable()
{
    static const LuaPropertyTable xTable("ACE_SetProperty", {
                                                                { "Use Ability", 2, Set_UseAbility },
                                                                { "Use Target", 2, Set_UseTarget },
                                                                { "XP For Level", 3, Set_XPForLevel },
                                                                { "Item Image Path", 2, Set_ItemImagePath },
                                                            });
    return xTable;
}

// --- ACE_SetProperty: the active combatant ---

#define ACE_SETTER(pHandler, pCall)                    \
    int pHandler(lua_State* L, void* pSubject)         \
    {                                                  \
        AdventureCombatEntity* rEntity = Subject(pSubject); \
        (void)L;                                       \
        pCall;                                         \
        return 0;                                      \
    }

// Each use of the macro defines a handler that runs one call on the combatant and returns 0
// results. The call text may use rEntity and L, and script arguments start at 2 because 1 is the
// key. Flags follow Lua truth: only false and nil clear them, so passing 0 sets the flag to true.
ACE_SETTER(Set_BenefitsFromCatalysts, rEntity->SetCatalystFlag(lua_toboolean(L, 2) != 0))
ACE_SETTER(Set_AbilityPath, rEntity->SetAbilityPath(LuaArgString(L, 2)))
ACE_SETTER(Set_SkillbookResolvePath, rEntity->SetSkillbookResolverPath(LuaArgString(L, 2)))
ACE_SETTER(Set_CanTransform, rEntity->SetTransformationFlag(lua_toboolean(L, 2) != 0))
ACE_SETTER(Set_DisplayName, rEntity->SetDisplayName(LuaArgString(L, 2)))
ACE_SETTER(Set_FormName, rEntity->SetFormName(LuaArgString(L, 2)))
ACE_SETTER(Set_AIOverride, rEntity->SetAIOverride(LuaArgString(L, 2)))
ACE_SETTER(Set_Health, rEntity->SetHealth(LuaArgInt(L, 2)))
ACE_SETTER(Set_HealthMax, rEntity->SetHealthMax(LuaArgInt(L, 2)))
ACE_SETTER(Set_Damage, rEntity->SetDamageAverage(LuaArgInt(L, 2)))
ACE_SETTER(Set_Speed, rEntity->SetBaseSpeed(LuaArgInt(L, 2)))
ACE_SETTER(Set_Protection, rEntity->SetProtection(LuaArgInt(L, 2)))
ACE_SETTER(Set_Initiative, rEntity->SetBaseIni(LuaArgInt(L, 2)))
ACE_SETTER(Set_Evade, rEntity->SetBaseEvd(LuaArgInt(L, 2)))
ACE_SETTER(Set_Accuracy, rEntity->SetBaseAcc(LuaArgInt(L, 2)))
ACE_SETTER(Set_GainsNoEXP, rEntity->SetNoXPFlag(lua_toboolean(L, 2) != 0))
ACE_SETTER(Set_EXP, rEntity->GainXP(LuaArgInt(L, 2)))
ACE_SETTER(Set_Platina, rEntity->SetPlatinaDrop(LuaArgInt(L, 2)))
ACE_SETTER(Set_StunThreshold, rEntity->SetStunThreshold(LuaArgInt(L, 2)))
ACE_SETTER(Set_StunDecrement, rEntity->SetStunDecrement(LuaArgInt(L, 2)))
ACE_SETTER(Set_RegisterDrop, rEntity->RegisterDrop(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgString(L, 4)))
ACE_SETTER(Set_TurnPortrait, rEntity->SetTurnPortrait(LuaArgString(L, 2)))
ACE_SETTER(Set_CardPortrait, rEntity->SetCardPortrait(LuaArgString(L, 2)))
ACE_SETTER(Set_FieldPortrait, rEntity->SetFieldPortrait(LuaArgString(L, 2)))
ACE_SETTER(Set_Countermask, rEntity->SetCountermask(LuaArgString(L, 2)))
ACE_SETTER(Set_VendorSprite, rEntity->SetVendorSprite(LuaArgString(L, 2), LuaArgInt(L, 3)))
ACE_SETTER(Set_WipeActions, rEntity->WipeActions())
ACE_SETTER(Set_FinishTimers, rEntity->FinishTimers())
ACE_SETTER(Set_FinalizeStats, rEntity->FinalizeStats())
ACE_SETTER(Set_UnfinalizeStats, rEntity->UnfinalizeStats())
// The slot is taken as one byte, so -1 becomes 255 and is ignored.
ACE_SETTER(Set_UIRenderPosition,
           rEntity->SetRenderPoint(static_cast<uint8_t>(LuaArgInt(L, 2)), LuaArgFloat(L, 3), LuaArgFloat(L, 4)))
ACE_SETTER(Set_FaceTableImage, rEntity->SetCharacterFaceTableImg(LuaArgString(L, 2)))
ACE_SETTER(Set_FaceTableDim,
           rEntity->SetCharacterFaceTableDim(LuaArgFloat(L, 2), LuaArgFloat(L, 3), LuaArgFloat(L, 4), LuaArgFloat(L, 5)))
ACE_SETTER(Set_AddDefeatTag, rEntity->RegisterDefeatTag(LuaArgString(L, 2)))

#undef ACE_SETTER

// Growth and damage turn these figures into whole numbers: a value that is not a
// finite float is refused and the key changes nothing.
int Set_HealthPercent(lua_State* L, void* pSubject)
{
    // Stays unused when the read is refused, so the zero never reaches SetHealthPercent.
    float tFraction = 0.0f;
    if (script_numbers::ReadFiniteFloat(L, 2, "ACE_SetProperty", "Health Percent", tFraction)) Subject(pSubject)->SetHealthPercent(tFraction);
    return 0;
}

// Common body of the three growth keys, which differ only in the key text and the setter given as
// a member pointer. Both numbers must be read before the setter runs: with a good base of 10 and a
// gain that is not finite, the call returns early and neither value changes.
int Set_Growth(lua_State* L, void* pSubject, const char* pKey, void (AdventureCombatEntity::*pSetter)(float, float))
{
    float tBase = 0.0f;
    float tGain = 0.0f;
    if (!script_numbers::ReadFiniteFloat(L, 2, "ACE_SetProperty", pKey, tBase) || !script_numbers::ReadFiniteFloat(L, 3, "ACE_SetProperty", pKey, tGain)) return 0;
    (Subject(pSubject)->*pSetter)(tBase, tGain);
    return 0;
}

int Set_Vitality(lua_State* L, void* pSubject)
{
    return Set_Growth(L, pSubject, "Vitality", &AdventureCombatEntity::SetVitality);
}

int Set_Offense(lua_State* L, void* pSubject)
{
    return Set_Growth(L, pSubject, "Offense", &AdventureCombatEntity::SetOffense);
}

int Set_Deftness(lua_State* L, void* pSubject)
{
    return Set_Growth(L, pSubject, "Deftness", &AdventureCombatEntity::SetDeftness);
}

// The multiplier, argument 3, is checked before the call, so a refused value leaves the resistance
// selected by argument 2 as it was. Argument 2 is read as a plain integer and handed on without a
// range check here.
int Set_Resistance(lua_State* L, void* pSubject)
{
    float tMultiplier = 0.0f;
    if (script_numbers::ReadFiniteFloat(L, 3, "ACE_SetProperty", "Resistance", tMultiplier)) Subject(pSubject)->SetResistance(LuaArgInt(L, 2), tMultiplier);
    return 0;
}

// Ties a script's slot name to two separate numbers: mSlot says where EquipToSlot puts the item,
// mKind says what an item's GetEquipSlot must return to fit there.
struct SlotName
{
    const char* mName;
    int mSlot;
    int mKind;
};

// The A and B rows share a kind but not a slot, so the same accessory fits "Accessory A" and
// "Accessory B", and the name the script gives decides between them.
const SlotName cxSlotNames[] = {
    { "Weapon", AdventureCombatEntity::cxSlotWeapon, AdventureItem::cxKindWeapon },
    { "Armor", AdventureCombatEntity::cxSlotArmor, AdventureItem::cxKindArmor },
    { "Accessory A", AdventureCombatEntity::cxSlotAccessoryA, AdventureItem::cxKindAccessory },
    { "Accessory B", AdventureCombatEntity::cxSlotAccessoryB, AdventureItem::cxKindAccessory },
    { "Item A", AdventureCombatEntity::cxSlotItemA, AdventureItem::cxKindCombatItem },
    { "Item B", AdventureCombatEntity::cxSlotItemB, AdventureItem::cxKindCombatItem },
};

// Ignores case, so "accessory b" finds "Accessory B". The null test comes first because strcasecmp
// must not be given a null pointer. The result points into the constant table and must not be
// freed; null means an unknown name.
const SlotName* FindSlot(const char* pName)
{
    if (!pName) return nullptr;
    for (const SlotName& rSlot : cxSlotNames) {
        if (!strcasecmp(rSlot.mName, pName)) return &rSlot;
    }
    return nullptr;
}

// Moves an item from the inventory to a slot, or empties the slot when the item is named
// "Nothing". Every check comes before the first change, so a refused call leaves both inventory
// and combatant untouched. Example: "Weapon" with an armor item finds the slot, fails the kind
// test, prints the error and leaves the item in the inventory.
int Set_Equip(lua_State* L, void* pSubject)
{
    AdventureCombatEntity* rEntity = Subject(pSubject);
    const char* tSlotName = LuaArgString(L, 2);
    const char* tItemName = LuaArgString(L, 3);
    if (!tItemName) return 0;
    // May be null at this point. The error is held back so that "Nothing" with an unknown slot
    // does nothing quietly, while a real item with an unknown slot is reported below.
    const SlotName* rSlot = FindSlot(tSlotName);

    // Handled before the inventory lookup, since "Nothing" is a command to unequip and not the
    // name of an item to search for.
    if (!strcasecmp(tItemName, "Nothing")) {
        if (rSlot) rEntity->EquipToSlot(rSlot->mSlot, nullptr);
        return 0;
    }

    AdventureInventory* rInventory = AdventureInventory::Fetch();
    AdventureItem* rItem = rInventory ? rInventory->GetItem(tItemName) : nullptr;
    // An item that is not in the inventory, or that this combatant may not wear, is skipped
    // without a message. Past this line rInventory is known to be non-null, because rItem could
    // only have come from it.
    if (!rItem || !rItem->IsEquippableBy(rEntity->GetName())) return 0;
    // The null test must stay on the left: it guards the read of mKind, and the lines after this
    // block use rSlot without testing it again.
    if (!rSlot || rSlot->mKind != rItem->GetEquipSlot()) {
        DebugManager::ForcePrint("ACE_SetProperty: Equip - Error, no slot type %s, or illegal item %s for slot type.\n",
                                 tSlotName ? tSlotName : "Null", tItemName);
        return 0;
    }
    // Out of the list first: the slot's old item goes back into the same list.
    rInventory->LiberateItemP(rItem);
    rEntity->EquipToSlot(rSlot->mSlot, rItem);
    return 0;
}

// As in the other tables, counts include the key: "Wipe Actions" is 1, and "Face Table Dim" is 5
// for the key and four floats. Keys here should not repeat those of GetClassTable, which
// Hook_ACE_SetProperty searches first.
const LuaPropertyTable& GetSetTable()
{
    static const LuaPropertyTable xTable("ACE_SetProperty", {
                                                                { "Benefits From Catalysts", 2, Set_BenefitsFromCatalysts },
                                                                { "Ability Path", 2, Set_AbilityPath },
                                                                { "Skillbook Resolve Path", 2, Set_SkillbookResolvePath },
                                                                { "Can Transform", 2, Set_CanTransform },
                                                                { "Display Name", 2, Set_DisplayName },
                                                                { "Form Name", 2, Set_FormName },
                                                                { "AI Override", 2, Set_AIOverride },
                                                                { "Health", 2, Set_Health },
                                                                { "Health Percent", 2, Set_HealthPercent },
                                                                { "Health Max", 2, Set_HealthMax },
                                                                { "Damage", 2, Set_Damage },
                                                                { "Speed", 2, Set_Speed },
                                                                { "Protection", 2, Set_Protection },
                                                                { "Initiative", 2, Set_Initiative },
                                                                { "Evade", 2, Set_Evade },
                                                                { "Accuracy", 2, Set_Accuracy },
                                                                { "Vitality", 3, Set_Vitality },
                                                                { "Offense", 3, Set_Offense },
                                                                { "Deftness", 3, Set_Deftness },
                                                                { "Gains No EXP", 2, Set_GainsNoEXP },
                                                                { "EXP", 2, Set_EXP },
                                                                { "Platina", 2, Set_Platina },
                                                                { "Resistance", 3, Set_Resistance },
                                                                { "Stun Threshold", 2, Set_StunThreshold },
                                                                { "Stun Decrement", 2, Set_StunDecrement },
                                                                { "Equip", 3, Set_Equip },
                                                                { "Register Drop", 4, Set_RegisterDrop },
                                                                { "Turn Portrait", 2, Set_TurnPortrait },
                                                                { "Card Portrait", 2, Set_CardPortrait },
                                                                { "Field Portrait", 2, Set_FieldPortrait },
                                                                { "Countermask", 2, Set_Countermask },
                                                                { "Vendor Sprite", 3, Set_VendorSprite },
                                                                { "Wipe Actions", 1, Set_WipeActions },
                                                                { "Finish Timers", 1, Set_FinishTimers },
                                                                { "Finalize Stats", 1, Set_FinalizeStats },
                                                                { "Unfinalize Stats", 1, Set_UnfinalizeStats },
                                                                { "UI Render Position", 4, Set_UIRenderPosition },
                                                                { "Face Table Image", 2, Set_FaceTableImage },
                                                                { "Face Table Dim", 5, Set_FaceTableDim },
                                                                { "Add Defeat Tag", 2, Set_AddDefeatTag },
                                                            });
    return xTable;
}

// Tries two tables in a fixed order. The class-wide one is asked first, with the argument count,
// and runs with a null subject; only when it has no matching row is an active combatant required.
// Reversing the order would make keys such as "XP For Level" fail whenever no combatant is active.
int Hook_ACE_SetProperty(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("ACE_SetProperty");
    // Class-wide values work with no combatant active.
    const char* tProperty = LuaArgString(L, 1);
    // A first argument that yields no string skips the class-wide lookup and goes on to the
    // combatant's table.
    if (tProperty && GetClassTable().Find(tProperty, tArgs)) return GetClassTable().Dispatch(L, nullptr);
    AdventureCombatEntity* rEntity = ActiveCombatant();
    if (!rEntity) return LuaTypeError("ACE_SetProperty");
    return GetSetTable().Dispatch(L, rEntity);
}

// --- ACE_CreateAction ---

int Create_AsSublist(lua_State* L, void* pSubject)
{
    AdventureCombatActionCategory* nCategory = new AdventureCombatActionCategory();
    nCategory->SetName(LuaArgString(L, 2));
    Subject(pSubject)->RegisterAction(nCategory);
    PushActive(nCategory);
    return 0;
}

// Same order as Create_AsSublist, with an action registered directly on the combatant instead of a
// category.
int Create_AsAction(lua_State* L, void* pSubject)
{
    AdventureCombatAction* nAction = new AdventureCombatAction();
    nAction->SetName(LuaArgString(L, 2));
    Subject(pSubject)->RegisterAction(nAction);
    PushActive(nAction);
    return 0;
}

// Here argument 2 names the sublist and argument 3 the new action, unlike the two handlers above,
// where argument 2 is the new name. RegisterActionToSublist returns true on failure, so nAction
// must not be touched after a true result.
int Create_AsActionOnSublist(lua_State* L, void* pSubject)
{
    AdventureCombatAction* nAction = new AdventureCombatAction();
    nAction->SetName(LuaArgString(L, 3));
    // On failure the ability is already deleted and nothing becomes active.
    const bool tFailed = Subject(pSubject)->RegisterActionToSublist(LuaArgString(L, 2), nAction);
    PushActive(tFailed ? nullptr : nAction);
    return 0;
}

// Runs for a key the table does not know. The null push is what matters: without it, the script's
// pop would take the combatant off instead. pProperty can go straight to %s because the hook lets
// only string keys through.
int Create_Miss(lua_State*, const char*, const char* pProperty, int)
{
    DebugManager::ForcePrint("ACE_CreateAction - Error, no category %s\n", pProperty);
    PushActive(nullptr);
    return 0;
}

// The result is stored by value because SetMissHandler is called on a temporary, which is gone at
// the end of the statement; a reference to it could be left dangling.
const LuaPropertyTable& GetCreateTable()
{
    static const LuaPropertyTable xTable = LuaPropertyTable("ACE_CreateAction", {
                                                                                    { "As Sublist", 2, Create_AsSublist },
                                                                                    { "As Action", 2, Create_AsAction },
                                                                                    { "As Action on Sublist", 3, Create_AsActionOnSublist },
                                                                                })
                                               .SetMissHandler(Create_Miss);
    return xTable;
}

// Every path pushes exactly once, so the script's pop always restores the combatant.
int Hook_ACE_CreateAction(lua_State* L)
{
    AdventureCombatEntity* rEntity = ActiveCombatant();
    if (lua_gettop(L) < 2) {
        PushActive(nullptr);
        return LuaArgError("ACE_CreateAction");
    }
    if (!rEntity) {
        PushActive(nullptr);
        return LuaTypeError("ACE_CreateAction");
    }
    // lua_type is strict where Lua's usual conversions are not: a number such as 5 is refused here
    // rather than read as the text "5". The check has its own null push because Dispatch, and so
    // Create_Miss, is not reached.
    if (lua_type(L, 1) != LUA_TSTRING) {
        PushActive(nullptr);
        return LuaArgError("ACE_CreateAction");
    }
    // The handlers change the active object, but they keep working on the right combatant because
    // it was fetched beforehand and is passed along as the subject.
    return GetCreateTable().Dispatch(L, rEntity);
}

// --- ACE_PushAction, ACE_RemoveAction ---

int Hook_ACE_PushAction(lua_State* L)
{
    AdventureCombatEntity* rEntity = ActiveCombatant();
    if (lua_gettop(L) != 1) {
        PushActive(nullptr);
        return LuaArgError("ACE_PushAction");
    }
    if (!rEntity) {
        PushActive(nullptr);
        return LuaTypeError("ACE_PushAction");
    }
    rEntity->PushAction(LuaArgString(L, 1));
    return 0;
}

// This hook makes nothing active, so its failure paths push no null entry, unlike those of
// ACE_CreateAction and ACE_PushAction. A script should not pop after it.
int Hook_ACE_RemoveAction(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("ACE_RemoveAction");
    AdventureCombatEntity* rEntity = ActiveCombatant();
    if (!rEntity) return LuaTypeError("ACE_RemoveAction");
    rEntity->RemoveAction(nullptr, LuaArgString(L, 1));
    return 0;
}

// --- ACE_GetValue, ACE_SetValue ---

int Hook_ACE_GetValue(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("ACE_GetValue", L);
    AdventureCombatEntity* rEntity = ActiveCombatant();
    if (!rEntity) return LuaTypeError("ACE_GetValue", L);
    const char* tName = LuaArgString(L, 1);
    const char* tType = LuaArgString(L, 2);
    const SysVar* rVar = tName ? static_cast<const SysVar*>(rEntity->GetDataList()->FetchDataEntry(tName)) : nullptr;
    // An existing variable gives its number for anything but "S", including a missing type. Its
    // text may never have been set, in which case "NULL" is returned in place of nil.
    if (rVar) {
        // The type is compared with case: only "S" reads the text.
        if (tType && !strcmp(tType, "S")) lua_pushstring(L, rVar->mAlpha ? rVar->mAlpha : "NULL");
        else lua_pushnumber(L, rVar->mNumeric);
        return 1;
    }
    DebugManager::ForcePrint("Error: Variable %s not found in ACE DataList.\n", tName ? tName : "Null");
    // The fallback looks only at the first letter and ignores case: "N", "n" and "Number" give 0,
    // while "S", other text or no type give the string "Null". This differs from the exact "S"
    // test used for a variable that exists.
    if (tType && (tType[0] == 'n' || tType[0] == 'N')) lua_pushnumber(L, 0);
    else lua_pushstring(L, "Null");
    return 1;
}

// Creates the variable on first use, then writes one of its two values. Text and number are held
// side by side, so writing "N" after "S" leaves the text in place and both can be read back
// through ACE_GetValue.
int Hook_ACE_SetValue(lua_State* L)
{
    if (lua_gettop(L) != 3) return LuaArgError("ACE_SetValue");
    AdventureCombatEntity* rEntity = ActiveCombatant();
    if (!rEntity) return LuaTypeError("ACE_SetValue");
    const char* tName = LuaArgString(L, 1);
    const char* tType = LuaArgString(L, 2);
    // Checked before the list is touched, because the name is the key under which a new variable
    // would be stored.
    if (!tName) return LuaArgError("ACE_SetValue");

    DataList* rList = rEntity->GetDataList();
    SysVar* rVar = static_cast<SysVar*>(rList->FetchDataEntry(tName));
    if (!rVar) {
        // A new variable joins the list before its value is set, and DeleteSysVar goes with it as
        // the function to delete it, so this hook must not free it. If creation fails, the call
        // ends with nothing added.
        rVar = SysVar::Create();
        if (!rVar) return 0;
        rList->AddDataEntry(tName, rVar, DataLibrary::DeleteSysVar);
    }
    // Compared with case: "s" or "n" adds the variable and changes nothing.
    if (tType && !strcmp(tType, "S")) {
        const char* tValue = LuaArgString(L, 3);
        // A value that yields no string is stored as the text "NULL", the same text ACE_GetValue
        // returns for a variable whose text is unset, so scripts cannot tell the two apart.
        ResetString(rVar->mAlpha, tValue ? tValue : "NULL");
    } else if (tType && !strcmp(tType, "N")) {
        rVar->mNumeric = LuaArgFloat(L, 3);
    }
    return 0;
}

// The names on the left are what scripts call. The closing pair of nulls marks the end of the
// table, so new rows must go above it.
const LuaFunctionEntry cxCombatEntityFunctions[] = {
    { "ACE_GetProperty", Hook_ACE_GetProperty },
    { "ACE_SetProperty", Hook_ACE_SetProperty },
    { "ACE_CreateAction", Hook_ACE_CreateAction },
    { "ACE_PushAction", Hook_ACE_PushAction },
    { "ACE_RemoveAction", Hook_ACE_RemoveAction },
    { "ACE_GetValue", Hook_ACE_GetValue },
    { "ACE_SetValue", Hook_ACE_SetValue },
    { nullptr, nullptr },
};

} // namespace

// The hooks are private to this source file through the unnamed namespace, so this method is how a
// Lua state gets them. It must run on a state before scripts there call any ACE_ function from the
// table.
void AdventureCombatEntity::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxCombatEntityFunctions);
}
