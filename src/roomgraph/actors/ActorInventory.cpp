// What a room actor carries: its item store, its one weapon and one armour, and how
// items are taken, received, equipped, used, dropped and lost.
#include "roomgraph/actors/Actor.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/items/InventoryPrototypes.h"
#include "roomgraph/items/InventorySubClass.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

#include <string>
#include <strings.h>

namespace {
// The item's name as it is now: a room that is full deletes what it is handed.
std::string NameCopy(const InventoryItem* pItem)
{
    // A null name becomes an empty string, because std::string must not be built from a null
    // pointer.
    return pItem->GetName() ? pItem->GetName() : "";
}

// Zero counts as no entity and is never looked up. The type code is compared before the
// static_cast, so the id of any other kind of entity gives null.
Actor* ActorByID(int pID)
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rEntity = (rEntities && pID != 0) ? rEntities->GetEntityI(pID) : nullptr;
    return (rEntity && rEntity->GetType() == Actor::cxTypeCode) ? static_cast<Actor*>(rEntity) : nullptr;
}

void Discard(InventoryItem* pItem)
{
    // The item is not deleted here but handed over with its deleter, so callers must let go of
    // their own pointers to it.
    MemoryManager::AddGarbage(pItem, RootObject::DeleteThis);
}
} // namespace

// --- Store ------------------------------------------------------------------------------

int Actor::GetInventorySize() const
{
    return mItems->GetInventorySize();
}

InventoryItem* Actor::GetItemBySlot(int pSlot) const
{
    return mItems->GetItemL(pSlot);
}

int Actor::GetItemCount(const char* pName) const
{
    return mItems->GetItemCount(pName);
}

// Takes over an item that has no holder, so callers must have removed it from its store or
// equipment slot first. With no current room it is discarded.
void Actor::PutIntoRoomOrDiscard(InventoryItem* pItem)
{
    if (!pItem) return;
    if (rCurrentRoom) rCurrentRoom->RegisterItem(pItem);
    else Discard(pItem);
}

void Actor::RegisterItem(InventoryItem* pItem)
{
    if (!pItem) return;
    // The flag is set before the outcome is known, so it is raised even when the store refuses the
    // item.
    mInventoryChanged = true;
    // A full store turns the item away; it falls where the actor stands.
    if (mItems->RegisterItem(pItem) != InventorySubClass::cxAdded) PutIntoRoomOrDiscard(pItem);
}

// --- Taking and receiving ---------------------------------------------------------------

void Actor::PickUpItemByName(const char* pName)
{
    if (!pName || !rCurrentRoom) return;
    // A name the room does not have needs no check here, since PickUpItemByPtr ignores null.
    PickUpItemByPtr(rCurrentRoom->GetItem(pName));
}

void Actor::PickUpItemByPtr(InventoryItem* pItem)
{
    // Only an item the room gives up changes hands: anything else belongs elsewhere.
    if (!pItem || !rCurrentRoom || !rCurrentRoom->LiberateItem(pItem)) return;
    // The room has already let go of the item, so it has one holder at a time. ReceiveItem may
    // even put it back into the same room.
    ReceiveItem(pItem);
    xInstruction = cxInstructionDone;
}

// Sorts an unheld item by type: consumables go to the store, while weapons and armour are put on
// at once and displace what was worn.
void Actor::ReceiveItem(InventoryItem* pItem)
{
    if (!pItem) return;
    switch (pItem->GetItemType()) {
    case InventoryItem::cxTypeConsumable: {
        const std::string tName = NameCopy(pItem);
        RegisterItem(pItem);
        PrintByCode(cxPrintTake, true, GetName(), tName.c_str(), nullptr);
        break;
    }
    case InventoryItem::cxTypeArmour: EquipArmor(pItem); break;
    case InventoryItem::cxTypeWeapon: EquipWeapon(pItem); break;
    // An item no actor can hold is not lost: it stays where the actor stands.
    default: PutIntoRoomOrDiscard(pItem); break;
    }
}

void Actor::ReceiveClonedItem(const char* pPrototype)
{
    if (!pPrototype) return;
    // The result goes through ReceiveItem, so a weapon or armour made this way is equipped
    // straight away, and null is ignored.
    ReceiveItem(InventoryPrototypes::Fetch(pPrototype));
}

// --- Equipping --------------------------------------------------------------------------

void Actor::EquipWeapon(InventoryItem* pItem)
{
    // The old pointer is kept because UnequipWeapon clears mWeapon, and the comparison below still
    // needs it. The new item must not be in the store any more, or it would be held twice;
    // UseItemBySlot removes it first. Passing null just unequips.
    InventoryItem* rOld = mWeapon;
    UnequipWeapon();
    // Equipping the equipped weapon takes it off.
    if (!pItem || pItem == rOld) return;
    mWeapon = pItem;
    PrintByCode(cxPrintEquip, true, GetName(), pItem->GetName(), nullptr);
    mInventoryChanged = true;
}

// Works like EquipWeapon on the armour slot, including taking the armour off when it is passed in
// again.
void Actor::EquipArmor(InventoryItem* pItem)
{
    InventoryItem* rOld = mArmor;
    UnequipArmor();
    if (!pItem || pItem == rOld) return;
    mArmor = pItem;
    PrintByCode(cxPrintEquip, true, GetName(), pItem->GetName(), nullptr);
    mInventoryChanged = true;
}

void Actor::UnequipWeapon()
{
    InventoryItem* rOld = mWeapon;
    // The slot is emptied before the item moves on, so the item is never both worn and stored.
    // Where it goes depends on xAllowOneWeapon: to the room by DropItem if set, otherwise to the
    // store.
    mWeapon = nullptr;
    if (!rOld) return;
    mInventoryChanged = true;
    if (xAllowOneWeapon) DropItem(rOld);
    else RegisterItem(rOld);
}

void Actor::UnequipArmor()
{
    InventoryItem* rOld = mArmor;
    mArmor = nullptr;
    if (!rOld) return;
    mInventoryChanged = true;
    if (xAllowOneArmor) DropItem(rOld);
    else RegisterItem(rOld);
}

void Actor::SwapWeaponsWith(int pEntityID)
{
    Actor* rOther = ActorByID(pEntityID);
    if (!rOther) return;
    // Only the two slot pointers trade places; neither store is involved. Either side may be
    // unarmed, in which case the weapon simply changes owner.
    InventoryItem* rMine = mWeapon;
    mWeapon = rOther->mWeapon;
    rOther->mWeapon = rMine;
}

// --- Using ------------------------------------------------------------------------------

void Actor::UseItemBySlot(int pSlot)
{
    InventoryItem* rItem = mItems->GetItemL(pSlot);
    if (!rItem) return;
    const int tType = rItem->GetItemType();
    if (tType == InventoryItem::cxTypeWeapon || tType == InventoryItem::cxTypeArmour) {
        // The item leaves the store before it is equipped. This also frees its place for the old
        // weapon or armour, which unequipping may put back into the store.
        mItems->LiberateItemP(rItem);
        if (tType == InventoryItem::cxTypeWeapon) EquipWeapon(rItem);
        else EquipArmor(rItem);
    } else if (tType == InventoryItem::cxTypeConsumable) {
        rItem->UseItemOn(this, this);
        // The script may have moved the item meanwhile; only the store's own copy leaves it.
        if (rItem->IsConsumed() && mItems->IsItemInList(rItem)) {
            // The item is taken out of the store before it is discarded, so the store keeps no
            // pointer to it.
            mItems->LiberateItemP(rItem);
            Discard(rItem);
        }
    } else {
        DebugManager::ForcePrint("UseItemBySlot: Error, Item %s has invalid type %i\n", rItem->GetName(), tType);
    }
    mInventoryChanged = true;
}

void Actor::UseItemByName(const char* pName)
{
    const int tSlot = mItems->GetSlotOfItemS(pName);
    if (tSlot >= 0) UseItemBySlot(tSlot);
}

void Actor::UseItemByPtr(InventoryItem* pItem)
{
    if (!pItem) return;
    // Searches by pointer, not by name, so among items of the same name exactly this one is used.
    // An item outside the store has no slot and is left alone.
    const int tSlot = mItems->GetItemList()->GetSlotOfElementByPtr(pItem);
    if (tSlot >= 0) UseItemBySlot(tSlot);
}

void Actor::UseItemBySlotOn(int pSlot, int pEntityID)
{
    InventoryItem* rItem = mItems->GetItemL(pSlot);
    if (!rItem || pEntityID == 0) return;
    // Aiming at oneself is plain use, so weapons and armour can be equipped this way although they
    // are refused for other targets.
    if (pEntityID == GetID()) {
        UseItemBySlot(pSlot);
        return;
    }
    Actor* rTarget = ActorByID(pEntityID);
    if (!rTarget) return;
    const int tType = rItem->GetItemType();
    if (tType == InventoryItem::cxTypeConsumable) {
        rItem->UseItemOn(this, rTarget);
        if (rItem->IsConsumed() && mItems->IsItemInList(rItem)) {
            mItems->LiberateItemP(rItem);
            Discard(rItem);
        }
    } else {
        DebugManager::ForcePrint(
            "UseItemBySlotOn: Error, Item %s has invalid type %i. Only consumables can be used on others.\n",
            rItem->GetName(), tType);
    }
    mInventoryChanged = true;
}

void Actor::UseItemByNameOn(const char* pName, int pEntityID)
{
    const int tSlot = mItems->GetSlotOfItemS(pName);
    if (tSlot >= 0) UseItemBySlotOn(tSlot, pEntityID);
}

// --- Dropping and losing ----------------------------------------------------------------

void Actor::DropItem(InventoryItem* pItem)
{
    if (!pItem) return;
    // Clearing a matching slot keeps mWeapon or mArmor from pointing at an item that the room or
    // the discard may delete.
    if (pItem == mWeapon) mWeapon = nullptr;
    if (pItem == mArmor) mArmor = nullptr;
    if (!rCurrentRoom) {
        Discard(pItem);
        return;
    }
    const std::string tName = NameCopy(pItem);
    rCurrentRoom->RegisterItem(pItem);
    mInventoryChanged = true;
    PrintByCode(cxPrintDrop, true, GetName(), tName.c_str(), nullptr);
}

void Actor::DropItemBySlot(int pSlot)
{
    // An empty slot yields null, which DropItem ignores.
    DropItem(mItems->LiberateItemL(pSlot));
}

void Actor::DropItemByPtr(InventoryItem* pItem)
{
    if (!pItem) return;
    const int tSlot = mItems->GetItemList()->GetSlotOfElementByPtr(pItem);
    if (tSlot >= 0) DropItemBySlot(tSlot);
}

void Actor::DropEverything()
{
    mInventoryChanged = true;
    while (InventoryItem* rItem = mItems->LiberateItemL(0)) PutIntoRoomOrDiscard(rItem);
    // Both slots are cleared before their items are handed on, since a full room may delete them.
    // Nothing is printed for any item dropped here.
    InventoryItem* rWeapon = mWeapon;
    InventoryItem* rArmor = mArmor;
    mWeapon = nullptr;
    mArmor = nullptr;
    PutIntoRoomOrDiscard(rWeapon);
    PutIntoRoomOrDiscard(rArmor);
}

void Actor::LoseItem(const char* pName)
{
    if (!pName) return;
    // The word WEAPON, in any letter case, means the equipped weapon and is tested before the
    // store. Any other name is looked up in the store alone, so worn armour is not found.
    if (!strcasecmp(pName, "WEAPON")) {
        if (mWeapon) Discard(mWeapon);
        mWeapon = nullptr;
        return;
    }
    InventoryItem* rItem = mItems->GetItemS(pName);
    if (!rItem) return;
    mItems->LiberateItemP(rItem);
    Discard(rItem);
    mInventoryChanged = true;
}
