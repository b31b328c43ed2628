// Script functions of AdventureInventory: AdInv_CreateItem, AdInv_PushItem,
// AdInv_GetProperty and AdInv_SetProperty, all acting on the one inventory.
#include "adventure/inventory/AdventureInventory.h"

#include "adventure/inventory/AdventureItem.h"
#include "core/script/ScriptNumbers.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Gives scripts four functions over the inventory that AdventureInventory::Fetch returns.
// AdInv_CreateItem and AdInv_PushItem put an item on the data library's stack of active entities,
// where later script calls find it. The property pair hands the call to a static table of names,
// argument counts and handlers; the table passes the inventory on as a void pointer, which Subject
// turns back into its type. Argument 1 is the property name, so handlers read their values from
// argument 2 on. Getters push one result and return 1, setters return 0.
AdventureInventory* Subject(void* pSubject)
{
    return static_cast<AdventureInventory*>(pSubject);
}

// --- AdInv_CreateItem, AdInv_PushItem ---

int Hook_AdInv_CreateItem(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("AdInv_CreateItem");
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    AdventureItem* nItem = new AdventureItem();
    // The name is set before registration, because RegisterItem reads it for the entry and for
    // matching stacks.
    nItem->SetName(LuaArgString(L, 1));
    // A new item is never stackable yet, so it gets its own entry and survives.
    if (rInventory) rInventory->RegisterItem(nItem);
    if (rLibrary) rLibrary->PushActiveEntity(nItem);
    // Without an inventory nothing owns the item; the deletion queue takes it
    // once the script is done with it.
    if (!rInventory) MemoryManager::AddGarbage(nItem, RootObject::DeleteThis);
    return 0;
}

int Hook_AdInv_PushItem(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // Pushed before the argument check: with a data library the stack gains one entry whether the
    // call is malformed, the item is unknown or it is found.
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("AdInv_PushItem");
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    // The item stays in the inventory, which goes on owning it. The name must match in letter
    // case, as GetItem compares exactly.
    AdventureItem* rItem = rInventory ? rInventory->GetItem(LuaArgString(L, 1)) : nullptr;
    if (rLibrary && rItem) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(rItem);
    }
    return 0;
}

// --- AdInv_GetProperty ---

int Get_Platina(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetPlatina());
    return 1;
}
// The name may also be one of the adamantite grades, in which case GetCountOf answers from the
// crafting counters.
int Get_ItemCount(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetCountOf(LuaArgString(L, 2)));
    return 1;
}
// Argument 2 is the character and 3 the item. The result is a number, and 0 counts as true in Lua,
// so a script has to compare it with 0.
int Get_IsItemEquipped(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->IsItemEquippedBy(LuaArgString(L, 2), LuaArgString(L, 3)));
    return 1;
}
int Get_CraftingCount(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetCraftingCount(LuaArgInt(L, 2)));
    return 1;
}
int Get_DoctorBagCharges(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetDoctorBagCharges());
    return 1;
}
int Get_DoctorBagPotency(lua_State* L, void* pSubject)
{
    // A float, so it is pushed as a number; the integer push would cut 1.5 down to 1.
    lua_pushnumber(L, Subject(pSubject)->GetDoctorBagPotency());
    return 1;
}
int Get_CatalystCount(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetCatalystCount(LuaArgInt(L, 2)));
    return 1;
}

// Built on the first call and kept, so the rows are set up once.
const LuaPropertyTable& GetGetTable()
{
    // The number in each row counts the property name too: "Is Item Equipped" needs 3, for the
    // name, the character and the item.
    static const LuaPropertyTable xTable("AdInv_GetProperty", {
                                                                  { "Platina", 1, Get_Platina },
                                                                  { "Item Count", 2, Get_ItemCount },
                                                                  { "Is Item Equipped", 3, Get_IsItemEquipped },
                                                                  { "Crafting Count", 2, Get_CraftingCount },
                                                                  { "Doctor Bag Charges", 1, Get_DoctorBagCharges },
                                                                  { "Doctor Bag Potency", 1, Get_DoctorBagPotency },
                                                                  { "Catalyst Count", 2, Get_CatalystCount },
                                                              });
    return xTable;
}

// --- AdInv_SetProperty ---

#define INVENTORY_SETTER(pHandler, pCall)                  \
    int pHandler(lua_State* L, void* pSubject)             \
    {                                                      \
        AdventureInventory* rInventory = Subject(pSubject); \
        (void)L;                                           \
        pCall;                                             \
        return 0;                                          \
    }

// Each line expands to a handler with rInventory and L in reach of the call. Limits come from the
// inventory's setters: removing 80 from 50 platina ends at 0 through SetPlatina, while
// SetCraftingMaterial refuses a result below zero and the old count stays. An unknown grade reads
// as 0 and is then refused by the setter as well.
INVENTORY_SETTER(Set_DoctorBagCharges, rInventory->SetDoctorBagCharges(LuaArgInt(L, 2)))
INVENTORY_SETTER(Set_DoctorBagChargesMax, rInventory->SetDoctorBagMaxCharges(LuaArgInt(L, 2)))
INVENTORY_SETTER(Set_CatalystCount, rInventory->SetCatalystCount(LuaArgInt(L, 2), LuaArgInt(L, 3)))
// Sums with script amounts are held at the int32 limits: money near the top stays
// there instead of wrapping round to 0.
INVENTORY_SETTER(Set_AddPlatina, rInventory->SetPlatina(script_numbers::ClampedSum(rInventory->GetPlatina(), LuaArgInt(L, 2))))
INVENTORY_SETTER(Set_RemovePlatina,
                 rInventory->SetPlatina(script_numbers::ClampedDifference(rInventory->GetPlatina(), LuaArgInt(L, 2))))
INVENTORY_SETTER(Set_RemoveItem, rInventory->RemoveItem(LuaArgString(L, 2)))
INVENTORY_SETTER(Set_CraftingMaterial, rInventory->SetCraftingMaterial(LuaArgInt(L, 2), LuaArgInt(L, 3)))
INVENTORY_SETTER(Set_AddCraftingMaterial,
                 rInventory->SetCraftingMaterial(LuaArgInt(L, 2), script_numbers::ClampedSum(rInventory->GetCraftingCount(LuaArgInt(L, 2)),
                                                                                              LuaArgInt(L, 3))))
INVENTORY_SETTER(Set_RemoveCraftingMaterial,
                 rInventory->SetCraftingMaterial(LuaArgInt(L, 2),
                                                 script_numbers::ClampedDifference(rInventory->GetCraftingCount(LuaArgInt(L, 2)),
                                                                                   LuaArgInt(L, 3))))
INVENTORY_SETTER(Set_Clear, rInventory->Clear())
INVENTORY_SETTER(Set_StackItems, rInventory->StackItems())

#undef INVENTORY_SETTER

// A potency that is not a finite number would carry into every heal's arithmetic.
int Set_DoctorBagPotency(lua_State* L, void* pSubject)
{
    float tPotency = 1.0f;
    // Checked here because SetDoctorBagPotency would let infinity through: its comparison with 1.0
    // turns away only NaN and lower values. On failure neither the potency nor its script variable
    // changes.
    if (!script_numbers::ReadFiniteFloat(L, 2, tPotency)) {
        DebugManager::ForcePrint("AdInv_SetProperty: Doctor Bag Potency is not a finite number; the potency is unchanged.\n");
        return 0;
    }
    Subject(pSubject)->SetDoctorBagPotency(tPotency);
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    // "Clear" and "Stack Items" take nothing but the name, hence the count of 1. Money can be
    // added or removed but has no row that sets an amount outright.
    static const LuaPropertyTable xTable("AdInv_SetProperty", {
                                                                  { "Doctor Bag Charges", 2, Set_DoctorBagCharges },
                                                                  { "Doctor Bag Charges Max", 2, Set_DoctorBagChargesMax },
                                                                  { "Doctor Bag Potency", 2, Set_DoctorBagPotency },
                                                                  { "Catalyst Count", 3, Set_CatalystCount },
                                                                  { "Add Platina", 2, Set_AddPlatina },
                                                                  { "Remove Platina", 2, Set_RemovePlatina },
                                                                  { "Remove Item", 2, Set_RemoveItem },
                                                                  { "Crafting Material", 3, Set_CraftingMaterial },
                                                                  { "Add Crafting Material", 3, Set_AddCraftingMaterial },
                                                                  { "Remove Crafting Material", 3, Set_RemoveCraftingMaterial },
                                                                  { "Clear", 1, Set_Clear },
                                                                  { "Stack Items", 1, Set_StackItems },
                                                              });
    return xTable;
}

int Hook_AdInv_GetProperty(lua_State* L)
{
    // The argument count is checked before the inventory is fetched, and a missing inventory is
    // reported as a type error, so handlers can rely on a subject that is not null.
    if (lua_gettop(L) < 1) return LuaArgError("AdInv_GetProperty");
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    if (!rInventory) return LuaTypeError("AdInv_GetProperty");
    return GetGetTable().Dispatch(L, rInventory);
}

int Hook_AdInv_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("AdInv_SetProperty");
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    if (!rInventory) return LuaTypeError("AdInv_SetProperty");
    return GetSetTable().Dispatch(L, rInventory);
}

// The table is passed on without a length, so the null pair has to stay last to mark its end. The
// names here are what scripts call.
const LuaFunctionEntry cxInventoryFunctions[] = {
    { "AdInv_CreateItem", Hook_AdInv_CreateItem },
    { "AdInv_PushItem", Hook_AdInv_PushItem },
    { "AdInv_GetProperty", Hook_AdInv_GetProperty },
    { "AdInv_SetProperty", Hook_AdInv_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void AdventureInventory::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxInventoryFunctions);
}
