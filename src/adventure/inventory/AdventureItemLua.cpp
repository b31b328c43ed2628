// Script functions of AdventureItem: AdItem_GetProperty and AdItem_SetProperty,
// acting on the active item.
#include "adventure/inventory/AdventureItem.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

#include <cstdlib>

namespace {

// Lets item scripts configure the active item by property name. HookToLuaState registers two Lua
// functions; each checks its argument count, fetches the active item from the DataLibrary and
// hands the call to a LuaPropertyTable, which picks the handler. The handlers receive the item as
// a void pointer and cast it back through Subject, which is sound only because the two hooks pass
// nothing but an AdventureItem to Dispatch. Setters read their values from Lua argument 2 onwards,
// as argument 1 is the property name. An item must therefore be the active object before a script
// calls either function.
AdventureItem* Subject(void* pSubject)
{
    return static_cast<AdventureItem*>(pSubject);
}

AdventureItem* ActiveItem()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // The type check has to come before the cast below, since the active object can be of another
    // type, such as the ability pushed by Set_CreateAction.
    if (!rLibrary || !rLibrary->IsActiveValid(AdventureItem::cxTypeCode)) return nullptr;
    return static_cast<AdventureItem*>(rLibrary->GetActiveObject());
}

int Get_Dummy(lua_State*, void*)
{
    // The return value of a handler is the number of results left for Lua, so this one gives the
    // script nothing.
    return 0;
}

const LuaPropertyTable& GetGetTable()
{
    // Built on the first call and kept for the rest of the run, so handlers are not listed again
    // for each script call.
    static const LuaPropertyTable xTable("AdItem_GetProperty", { { "Dummy", 1, Get_Dummy } });
    return xTable;
}

int Hook_AdItem_GetProperty(lua_State* L)
{
    // Argument 1 names the property, so a call without it cannot be dispatched.
    if (lua_gettop(L) < 1) return LuaArgError("AdItem_GetProperty");
    AdventureItem* rItem = ActiveItem();
    if (!rItem) return LuaTypeError("AdItem_GetProperty");
    return GetGetTable().Dispatch(L, rItem);
}

// Writes one handler around a single call on the item. pCall may use rItem and L, and the handler
// returns no Lua results.
#define ITEM_SETTER(pHandler, pCall)               \
    int pHandler(lua_State* L, void* pSubject)     \
    {                                              \
        AdventureItem* rItem = Subject(pSubject);  \
        pCall;                                     \
        return 0;                                  \
    }

// The argument indexes used in these lines have to agree with the counts in GetSetTable: a setter
// that reads argument 3 needs a count of 3. "Is Adamantite" and "Is Stackable" read no value, so
// naming them is enough to turn them on. Their (void)L marks the state as used, and the outer
// parentheses group the two expressions into one.
ITEM_SETTER(Set_Name, rItem->SetName(LuaArgString(L, 2)))
ITEM_SETTER(Set_NameLines, rItem->SetNameLines(LuaArgString(L, 2), LuaArgString(L, 3)))
ITEM_SETTER(Set_IsAdamantite, ((void)L, rItem->SetAdamantite()))
ITEM_SETTER(Set_IsStackable, ((void)L, rItem->SetStackable(true)))
ITEM_SETTER(Set_Description, rItem->SetDescription(LuaArgString(L, 2)))
ITEM_SETTER(Set_Value, rItem->SetValue(LuaArgInt(L, 2)))
ITEM_SETTER(Set_IsConsumable, rItem->SetConsumable(LuaArgBool(L, 2)))
ITEM_SETTER(Set_IsUpgradeable, rItem->SetUpgradeable(LuaArgBool(L, 2)))
ITEM_SETTER(Set_IsKeyItem, rItem->SetKeyItem(LuaArgBool(L, 2)))
ITEM_SETTER(Set_IsUnique, rItem->SetUnique(LuaArgBool(L, 2)))
ITEM_SETTER(Set_RenderingImage, rItem->SetIconImage(LuaArgString(L, 2)))
ITEM_SETTER(Set_IsEquipment, rItem->SetEquipmentFlag(LuaArgBool(L, 2)))
ITEM_SETTER(Set_AddEquippableCharacter, rItem->AddEquippableCharacer(LuaArgString(L, 2)))
ITEM_SETTER(Set_EquipSlot, rItem->SetEquipSlot(LuaArgInt(L, 2)))
ITEM_SETTER(Set_HealthBoost, rItem->SetHealthBoost(LuaArgInt(L, 2)))
ITEM_SETTER(Set_DamageBoost, rItem->SetDamageBoost(LuaArgInt(L, 2)))
ITEM_SETTER(Set_ProtectionBoost, rItem->SetProtectionBoost(LuaArgInt(L, 2)))
ITEM_SETTER(Set_EvasionBoost, rItem->SetEvasionBoost(LuaArgInt(L, 2)))
ITEM_SETTER(Set_AccuracyBoost, rItem->SetAccuracyBoost(LuaArgInt(L, 2)))
ITEM_SETTER(Set_InitiativeBoost, rItem->SetInitiativeBoost(LuaArgInt(L, 2)))
ITEM_SETTER(Set_EquipBonus, rItem->SetEquipmentBonus(LuaArgInt(L, 2), LuaArgInt(L, 3)))
ITEM_SETTER(Set_GemSlots, rItem->SetGemCap(LuaArgInt(L, 2)))
ITEM_SETTER(Set_Charges, rItem->SetCharges(LuaArgInt(L, 2)))
ITEM_SETTER(Set_ChargesMax, rItem->SetMaxCharges(LuaArgInt(L, 2)))
ITEM_SETTER(Set_ChargesDontRefresh, rItem->SetNeverRechargeFlag(LuaArgBool(L, 2)))
ITEM_SETTER(Set_RechargesEveryBattle, rItem->SetRechargeEveryBattleFlag(LuaArgBool(L, 2)))
ITEM_SETTER(Set_Cooldown, rItem->SetCooldown(LuaArgInt(L, 2)))

#undef ITEM_SETTER

// The new ability stays active until the item script pops it.
int Set_CreateAction(lua_State*, void* pSubject)
{
    // Builds an ability named after the item, registers it with the item and makes it the active
    // object, so that the script's next calls configure the ability. An item called "Iron Sword"
    // gets "Iron Sword Action". The name comes from the item as it stands now, so a script should
    // set "Name" first.
    AdventureItem* rItem = Subject(pSubject);
    AdventureCombatAction* nAction = new AdventureCombatAction();
    char* tName = InitializeString("%s Action", rItem->GetName());
    nAction->SetName(tName);
    // The formatted text is a heap string owned by this function and is released here, once the
    // ability has been named.
    free(tName);
    rItem->RegisterAction(nAction);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // Until the matching pop, ActiveItem looks at the ability rather than the item, so further
    // item properties have to wait. Without a library the ability is still registered but does not
    // become active.
    if (rLibrary) rLibrary->PushActiveEntity(nAction);
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    // Each row holds the name a script passes, the argument count including that name, and the
    // handler. "Equip Bonus" has 3: the name, the bonus index and the value. Scripts use these
    // names as they are written, so renaming one here means changing the scripts as well.
    static const LuaPropertyTable xTable("AdItem_SetProperty", {
                                                                   { "Name", 2, Set_Name },
                                                                   { "Name Lines", 3, Set_NameLines },
                                                                   { "Is Adamantite", 1, Set_IsAdamantite },
                                                                   { "Is Stackable", 1, Set_IsStackable },
                                                                   { "Description", 2, Set_Description },
                                                                   { "Value", 2, Set_Value },
                                                                   { "Is Consumable", 2, Set_IsConsumable },
                                                                   { "Is Upgradeable", 2, Set_IsUpgradeable },
                                                                   { "Is Key Item", 2, Set_IsKeyItem },
                                                                   { "Is Unique", 2, Set_IsUnique },
                                                                   { "Rendering Image", 2, Set_RenderingImage },
                                                                   { "Is Equipment", 2, Set_IsEquipment },
                                                                   { "Add Equippable Character", 2, Set_AddEquippableCharacter },
                                                                   { "Equip Slot", 2, Set_EquipSlot },
                                                                   { "Health Boost", 2, Set_HealthBoost },
                                                                   { "Damage Boost", 2, Set_DamageBoost },
                                                                   { "Protection Boost", 2, Set_ProtectionBoost },
                                                                   { "Evasion Boost", 2, Set_EvasionBoost },
                                                                   { "Accuracy Boost", 2, Set_AccuracyBoost },
                                                                   { "Initiative Boost", 2, Set_InitiativeBoost },
                                                                   { "Equip Bonus", 3, Set_EquipBonus },
                                                                   { "Gem Slots", 2, Set_GemSlots },
                                                                   { "Charges", 2, Set_Charges },
                                                                   { "Charges Max", 2, Set_ChargesMax },
                                                                   { "Charges Dont Refresh on Rest", 2, Set_ChargesDontRefresh },
                                                                   { "Recharges Every Battle", 2, Set_RechargesEveryBattle },
                                                                   { "Cooldown", 2, Set_Cooldown },
                                                                   { "Create Action", 1, Set_CreateAction },
                                                               });
    return xTable;
}

int Hook_AdItem_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("AdItem_SetProperty");
    AdventureItem* rItem = ActiveItem();
    // Reached when there is no library or the active object is not an item; no setter runs in that
    // case.
    if (!rItem) return LuaTypeError("AdItem_SetProperty");
    return GetSetTable().Dispatch(L, rItem);
}

// The row of null pointers marks the end of the table and has to stay last.
const LuaFunctionEntry cxItemFunctions[] = {
    { "AdItem_GetProperty", Hook_AdItem_GetProperty },
    { "AdItem_SetProperty", Hook_AdItem_SetProperty },
    { nullptr, nullptr },
};

} // namespace

// Has to run on a Lua state before scripts in that state can call either function.
void AdventureItem::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxItemFunctions);
}
