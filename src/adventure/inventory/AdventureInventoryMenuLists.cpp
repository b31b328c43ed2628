// The inventory's doctor bag and the lists its menus browse: the extended item
// list, the equippable choices of a slot and the gem list.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"

// Keeps the doctor bag's charges, maximum and potency within bounds, and fills the lists the
// inventory menus browse. The list builders walk the pack's item list and file pointers to its
// items under short labels, so a built list goes stale once the pack or the worn gear changes. Two
// of them clear and refill a list held by the inventory; the equippable choices are appended to a
// list the caller supplies.
void AdventureInventory::SetDoctorBagCharges(int pCharges)
{
    if (pCharges > mDoctorBagChargesMax) pCharges = mDoctorBagChargesMax;
    if (pCharges < 0) pCharges = 0;
    mDoctorBagCharges = pCharges;
}

void AdventureInventory::SetDoctorBagMaxCharges(int pMax)
{
    // Lowering the maximum pulls the charges down with it: 5 of 5 becomes 3 of 3. Raising it
    // leaves the charges as they were.
    mDoctorBagChargesMax = pMax < 0 ? 0 : pMax;
    if (mDoctorBagCharges > mDoctorBagChargesMax) mDoctorBagCharges = mDoctorBagChargesMax;
}

void AdventureInventory::SetDoctorBagPotency(float pPotency)
{
    mDoctorBagPotency = pPotency < 1.0f ? 1.0f : pPotency;
}

// Worn gear comes first, in roster and slot order, then the pack.
void AdventureInventory::BuildExtendedItemList()
{
    mExtendedItemList->ClearList();
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (rCombat) {
        BirchLinkedList* rRoster = rCombat->GetPartyList();
        for (BirchLinkedListEntry* rEntry = rRoster->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rCharacter = static_cast<AdventureCombatEntity*>(rEntry->rData);
            // A result of -1 means the character holds no party slot, so their gear is left out.
            if (!rCharacter || rCombat->GetSlotOfPartyCharacter(rCharacter->GetName()) == -1) continue;
            for (int tSlot = 0; tSlot < AdventureCombatEntity::cxEquipSlots; tSlot++) {
                AdventureItem* rItem = rCharacter->GetEquipmentBySlot(tSlot);
                // The entry's name tells the wearer; pack items below go under "Null" instead.
                if (rItem) mExtendedItemList->AddElementAsTail(rCharacter->GetName(), rItem);
            }
        }
    }
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        mExtendedItemList->AddElementAsTail("Null", rEntry->rData);
    }
}

// Does not clear pList, so a caller reusing a list must empty it first.
void AdventureInventory::BuildEquippableList(AdventureCombatEntity* pCharacter, int pSlot, BirchLinkedList* pList)
{
    if (!pCharacter || !pList || pSlot < 0 || pSlot >= AdventureCombatEntity::cxEquipSlots) return;
    // Slot 0 gets neither the unequip nor the gem entry.
    if (pSlot >= 1) {
        if (xrDummyUnequipItem) pList->AddElementAsTail("Unequip", xrDummyUnequipItem);
        AdventureItem* rCurrent = pCharacter->GetEquipmentBySlot(pSlot);
        if (rCurrent && rCurrent->GetGemSlots() > 0 && xrDummyGemsItem) {
            pList->AddElementAsTail("Change Gems", xrDummyGemsItem);
        }
    }
    // Indexed by slot, in range thanks to the check at the top. Slots 2 and 3 share accessories, 4
    // and 5 combat items.
    static const int cxKindOfSlot[AdventureCombatEntity::cxEquipSlots] = {
        AdventureItem::cxKindWeapon,    AdventureItem::cxKindArmor,      AdventureItem::cxKindAccessory,
        AdventureItem::cxKindAccessory, AdventureItem::cxKindCombatItem, AdventureItem::cxKindCombatItem,
    };
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureItem* rItem = static_cast<AdventureItem*>(rEntry->rData);
        if (!rItem || rItem->GetEquipSlot() != cxKindOfSlot[pSlot]) continue;
        if (!rItem->IsEquippableBy(pCharacter->GetName())) continue;
        pList->AddElementAsTail("X", rItem);
    }
}

// Walks the pack only, so gems set in equipment are not listed. The save code reads the same
// mGemList after its own rebuild.
void AdventureInventory::BuildGemListNoEquip()
{
    mGemList->ClearList();
    if (xrDummyUnequipItem) mGemList->AddElementAsTail("Unequip", xrDummyUnequipItem);
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureItem* rItem = static_cast<AdventureItem*>(rEntry->rData);
        if (rItem && rItem->IsUpgradeable()) mGemList->AddElementAsTail("Null", rItem);
    }
}
