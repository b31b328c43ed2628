// Script functions of InventoryItem: prototypes, their properties, placing clones
// and what an item's use script reaches (its user and targets).
#include "roomgraph/items/InventoryItem.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/items/InventoryPrototypes.h"
#include "roomgraph/level/MirefellLevel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Lets scripts define items, change them, place copies and act from inside a use script. Most
// functions work on the library's active object, which ActiveItem checks and casts; the property
// functions then pass it to a table that picks a handler by property name and argument count. A
// script creates or pushes a prototype first, so that it is active, and then sets its properties.
// Placing an item clones the prototype and hands the clone to the level or to a container. The
// user and target functions find an actor only while UseItemOn is running that item.
InventoryItem* Subject(void* pSubject)
{
    return static_cast<InventoryItem*>(pSubject);
}

// The type code is checked before the cast, because the active object can be of another class.
// Null means there is no library or no active item, and the hooks answer that with a type error.
InventoryItem* ActiveItem()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(InventoryItem::cxTypeCode)) return nullptr;
    return static_cast<InventoryItem*>(rLibrary->GetActiveObject());
}

// Both property functions answer every miss, a known key with a wrong count too,
// with the no-match report.
int ReportNoMatch(lua_State*, const char* pFunction, const char* pProperty, int)
{
    return LuaPropertyNoMatchError(pFunction, pProperty);
}

// --- InventoryItem_GetProperty ---

int Get_SelfDestruct(lua_State* L, void* pSubject)
{
    lua_pushboolean(L, Subject(pSubject)->IsDestructFlagged());
    // Lua reads the return value as the number of results on the stack, so each getter pushes one
    // value and returns 1.
    return 1;
}
int Get_Name(lua_State* L, void* pSubject)
{
    lua_pushstring(L, Subject(pSubject)->GetName());
    return 1;
}
int Get_Tier(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetItemTier());
    return 1;
}
int Get_Durability(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetDurability());
    return 1;
}
int Get_DurabilityMax(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetDurabilityMax());
    return 1;
}
int Get_DurabilityBreak(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetDurabilityBreak());
    return 1;
}

const LuaPropertyTable& GetGetTable()
{
    // Built on the first call and kept for later ones. The number in each row counts the property
    // name itself, so these getters take the name and nothing else.
    static const LuaPropertyTable xTable = LuaPropertyTable("InventoryItem_GetProperty",
                                                            {
                                                                { "Self Destruct", 1, Get_SelfDestruct },
                                                                { "Name", 1, Get_Name },
                                                                { "Tier", 1, Get_Tier },
                                                                { "Durability", 1, Get_Durability },
                                                                { "DurabilityMax", 1, Get_DurabilityMax },
                                                                { "DurabilityBreak", 1, Get_DurabilityBreak },
                                                            })
                                               .SetMissHandler(ReportNoMatch);
    return xTable;
}

int Hook_InventoryItem_GetProperty(lua_State* L)
{
    InventoryItem* rItem = ActiveItem();
    if (!rItem) return LuaTypeError("InventoryItem_GetProperty");
    // The handlers cast the subject back without a check, so only an item may be passed here.
    return GetGetTable().Dispatch(L, rItem);
}

// --- InventoryItem_SetProperty ---

#define ITEM_SETTER(pHandler, pCall)              \
    int pHandler(lua_State* L, void* pSubject)    \
    {                                             \
        InventoryItem* rItem = Subject(pSubject); \
        (void)L;                                  \
        pCall;                                    \
        return 0;                                 \
    }

// The first two setters take no value and can only switch their flag on. The others read their
// value from argument 2, as argument 1 is the property name. Flagging for destruction does not
// delete the item here; PurgeMarkedItems does that for items on a list.
ITEM_SETTER(Set_FlagDestruct, rItem->FlagDestruct())
ITEM_SETTER(Set_AutoDespawn, rItem->SetAutoDespawn(true))
ITEM_SETTER(Set_Type, rItem->SetTypeByString(LuaArgString(L, 2)))
ITEM_SETTER(Set_Tier, rItem->SetItemTier(LuaArgInt(L, 2)))
ITEM_SETTER(Set_TrapPath, rItem->SetTrapPath(LuaArgString(L, 2)))
ITEM_SETTER(Set_Description, rItem->SetDescription(LuaArgString(L, 2)))
ITEM_SETTER(Set_CanUseOffGround, rItem->SetGroundUseFlag(LuaArgBool(L, 2)))
ITEM_SETTER(Set_ExecutePath, rItem->SetUsePath(LuaArgString(L, 2)))
ITEM_SETTER(Set_AtkBonus, rItem->SetAttackPower(LuaArgInt(L, 2)))
ITEM_SETTER(Set_DefBonus, rItem->SetDefensePower(LuaArgInt(L, 2)))
ITEM_SETTER(Set_AccBonus, rItem->SetAccuracyPower(LuaArgInt(L, 2)))
ITEM_SETTER(Set_Durability, rItem->SetDurability(LuaArgInt(L, 2)))
ITEM_SETTER(Set_DurabilityMax, rItem->SetDurabilityMax(LuaArgInt(L, 2)))
ITEM_SETTER(Set_DurabilityBreak, rItem->SetDurabilityBreak(LuaArgInt(L, 2)))

#undef ITEM_SETTER

// A factor that is not a finite number would poison every damage roll it meets.
int Set_Bane(lua_State* L, void* pSubject)
{
    const float tFactor = LuaArgFloat(L, 3);
    // Both tests are needed: the type test turns away a string such as "2", while infinity and NaN
    // are numbers to Lua and are caught by the second.
    if (lua_type(L, 3) != LUA_TNUMBER || !std::isfinite(tFactor))
        return LuaPropertyError("InventoryItem_SetProperty", "Bane", lua_gettop(L));
    // Setting the same bane again replaces its factor, and a null name is ignored by AddBane.
    Subject(pSubject)->AddBane(LuaArgString(L, 2), tFactor);
    return 0;
}

// "Name|Script path" makes a scripted command of that name; a text without the bar
// names the command and is its script at once.
int Set_AddCommand(lua_State* L, void* pSubject)
{
    const char* rText = LuaArgString(L, 2);
    if (!rText) return 0;
    // Only the first bar splits the text, so "A|B|C" gives the command A with the script "B|C".
    const char* rBar = strchr(rText, '|');
    if (!rBar) {
        Subject(pSubject)->RegisterCommand(rText, rText);
        return 0;
    }
    // The precision limits the copy to the characters before the bar: "Drink|Potion.lua" has its
    // bar at offset 5, so the name is the five letters of "Drink". The script part needs no copy
    // of its own, as it already runs to the end of the text.
    char* tName = InitializeString("%.*s", static_cast<int>(rBar - rText), rText);
    Subject(pSubject)->RegisterCommand(tName, rBar + 1);
    free(tName);
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    // The counts include the property name: 1 for a bare flag, 2 for a single value, 3 for a
    // bane's name and factor. A new row must match the argument positions its handler reads.
    static const LuaPropertyTable xTable = LuaPropertyTable("InventoryItem_SetProperty",
                                                            {
                                                                { "Flag Destruct", 1, Set_FlagDestruct },
                                                                { "Auto Despawn", 1, Set_AutoDespawn },
                                                                { "Type", 2, Set_Type },
                                                                { "Tier", 2, Set_Tier },
                                                                { "Trap Path", 2, Set_TrapPath },
                                                                { "Description", 2, Set_Description },
                                                                { "Can Use Off Ground", 2, Set_CanUseOffGround },
                                                                { "Execute Path", 2, Set_ExecutePath },
                                                                { "Atk Bonus", 2, Set_AtkBonus },
                                                                { "Def Bonus", 2, Set_DefBonus },
                                                                { "Acc Bonus", 2, Set_AccBonus },
                                                                { "Bane", 3, Set_Bane },
                                                                { "Durability", 2, Set_Durability },
                                                                { "DurabilityMax", 2, Set_DurabilityMax },
                                                                { "DurabilityBreak", 2, Set_DurabilityBreak },
                                                                { "Add Command", 2, Set_AddCommand },
                                                            })
                                               .SetMissHandler(ReportNoMatch);
    return xTable;
}

int Hook_InventoryItem_SetProperty(lua_State* L)
{
    InventoryItem* rItem = ActiveItem();
    if (!rItem) return LuaTypeError("InventoryItem_SetProperty");
    // The setters push nothing and return 0, so a successful call gives the script no result.
    return GetSetTable().Dispatch(L, rItem);
}

// --- Prototypes and placement ---

int Hook_InventoryItem_CreatePrototype(lua_State* L)
{
    const char* rName = LuaArgString(L, 1);
    if (lua_gettop(L) < 1 || !rName) return LuaArgError("InventoryItem_CreatePrototype");
    InventoryItem* nItem = new InventoryItem();
    nItem->SetName(rName);
    // The registry owns the prototype from here on; the active entry pushed next is only a
    // borrowed pointer.
    InventoryPrototypes::Upload(rName, nItem);
    // The item stays active after the return, so that the InventoryItem_SetProperty calls that
    // follow fill it in. With a name used twice, the new item is the one being edited, but lookups
    // still find the first.
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->PushActiveEntity(nItem);
    return 0;
}

int Hook_InventoryItem_CreateFromPrototype(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    // Two forms are taken: prototype and room, or prototype, room, container flag and trap name.
    // Three arguments are an error.
    if (tArgs != 2 && tArgs != 4) return LuaArgError("InventoryItem_CreateFromPrototype");
    const char* rPrototype = LuaArgString(L, 1);
    const char* rRoom = LuaArgString(L, 2);
    // Fetch returns a clone that this function owns until it is handed on, so leaving early after
    // this point has to delete it.
    InventoryItem* nItem = InventoryPrototypes::Fetch(rPrototype);
    if (!nItem) {
        fprintf(stderr, "InventoryItem_CreateFromPrototype: Error, no item %s\n", rPrototype ? rPrototype : "(null)");
        return 0;
    }
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    if (!rLevel) {
        fprintf(stderr, "InventoryItem_CreateFromPrototype: Error, no active level.\n");
        delete nItem;
        return 0;
    }
    // The count is tested first, so argument 3 is read only in the four-argument form. A false
    // flag there places the item loose in the room and ignores the trap name.
    if (tArgs == 2 || !LuaArgBool(L, 3)) {
        rLevel->SpawnItemIn(nItem, rRoom);
        return 0;
    }
    WorldContainer* rContainer = WorldContainer::SpawnContainerIn(rRoom, nItem);
    // Checked before the trap is looked up, so no trap is cloned for a container that is going
    // away.
    if (rContainer->IsSelfDestructing()) {
        delete rContainer;
        return 0;
    }
    const char* rTrap = LuaArgString(L, 4);
    // "Null" in any case is how a script asks for a container without a trap while still passing
    // four arguments.
    if (!rTrap || !strcasecmp(rTrap, "Null")) return 0;
    // The trap is a clone too, so the prototype stays untouched in the registry. An unknown trap
    // name leaves the container without one and prints no message.
    if (InventoryItem* nTrap = InventoryPrototypes::Fetch(rTrap)) rContainer->SetTrap(nTrap);
    return 0;
}

int Hook_InventoryItem_PushPrototype(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // A placeholder goes on the active stack before anything can fail, so that the script's later
    // pop has an entry to remove. A found prototype replaces it: push, pop, push still adds just
    // one entry.
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("InventoryItem_PushPrototype");
    // This is the prototype itself and not a clone, so changes made to it show up in items cloned
    // later.
    InventoryItem* rPrototype = InventoryPrototypes::FetchPrototype(LuaArgString(L, 1));
    if (rLibrary && rPrototype) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(rPrototype);
    }
    return 0;
}

int Hook_InventoryItem_PushCurrentUser(lua_State*)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    InventoryItem* rItem = ActiveItem();
    if (!rItem) {
        // Something is pushed on failure as well, to keep the script's pops matched to its pushes.
        if (rLibrary) rLibrary->PushActiveEntity();
        return LuaTypeError("InventoryItem_PushCurrentUser");
    }
    if (rLibrary) {
        // The user is set only while UseItemOn runs the script; at other times this pushes the
        // placeholder.
        if (Actor* rUser = rItem->GetUser()) rLibrary->PushActiveEntity(rUser);
        else rLibrary->PushActiveEntity();
    }
    return 0;
}

int Hook_InventoryItem_PushCurrentTarget(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    InventoryItem* rItem = ActiveItem();
    if (!rItem) {
        if (rLibrary) rLibrary->PushActiveEntity();
        return LuaTypeError("InventoryItem_PushCurrentTarget");
    }
    // A missing slot means 0, and so does a negative one on the next line. UseItemOn stores one
    // target at most, so slot 0 is where it is found.
    int tSlot = lua_gettop(L) >= 1 ? LuaArgInt(L, 1) : 0;
    if (tSlot < 0) tSlot = 0;
    if (rLibrary) {
        if (Actor* rTarget = rItem->GetTarget(tSlot)) rLibrary->PushActiveEntity(rTarget);
        else rLibrary->PushActiveEntity();
    }
    return 0;
}

int Hook_InventoryItem_Consume(lua_State*)
{
    InventoryItem* rItem = ActiveItem();
    if (!rItem) return LuaTypeError("InventoryItem_Consume");
    // Only a flag is set, because the item is usually in the middle of its own script and
    // UseItemOn still needs it afterwards. PurgeMarkedItems deletes it later from its list.
    rItem->FlagConsumed();
    return 0;
}

// The pair of nulls marks the end of the table and has to stay last.
const LuaFunctionEntry cxFunctions[] = {
    { "InventoryItem_CreatePrototype", Hook_InventoryItem_CreatePrototype },
    { "InventoryItem_GetProperty", Hook_InventoryItem_GetProperty },
    { "InventoryItem_SetProperty", Hook_InventoryItem_SetProperty },
    { "InventoryItem_CreateFromPrototype", Hook_InventoryItem_CreateFromPrototype },
    { "InventoryItem_PushPrototype", Hook_InventoryItem_PushPrototype },
    { "InventoryItem_PushCurrentUser", Hook_InventoryItem_PushCurrentUser },
    { "InventoryItem_PushCurrentTarget", Hook_InventoryItem_PushCurrentTarget },
    { "InventoryItem_Consume", Hook_InventoryItem_Consume },
    { nullptr, nullptr },
};

} // namespace

// Makes the functions above callable from the given Lua state; a hook left out of the table cannot
// be reached by scripts.
void InventoryItem::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
