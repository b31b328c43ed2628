// The inventory's working lists for the menus (equippable items, every item,
// every gem), charge refills after rests and combats, and upgrading an item in place.
#include "adventure/inventory/AdventureInventory.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"

namespace {

// Fills the menu lists from two sources, equipment on the combat roster and the inventory's own
// entries, and changes items where they are after rests, fights and upgrades. The lists borrow:
// entries are added with DontDeleteThis and do not follow later changes, so a list has to be
// rebuilt before use once items have come or gone. BuildExtendedItemList and BuildGemList take
// active characters only, while regeneration after combat and upgrading cover the whole roster.
// ReplaceItemWithUpgrade learns what the item script made through mNewEntry and
// rLastRegisteredItem, which RegisterItem sets.
AdventureItem* ItemOf(const BirchLinkedListEntry* pEntry)
{
    return static_cast<AdventureItem*>(pEntry->rData);
}

// Walks every roster character who also fights in an active slot, in roster order.
template <typename Visit> void ForEachActiveRosterCharacter(Visit pVisit)
{
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    BirchLinkedList* rRoster = rCombat ? rCombat->GetPartyList() : nullptr;
    for (BirchLinkedListEntry* rEntry = rRoster ? rRoster->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        AdventureCombatEntity* rCharacter = static_cast<AdventureCombatEntity*>(rEntry->rData);
        if (rCombat->IsEntityInParty(rCharacter)) pVisit(rCharacter);
    }
}

template <typename Visit> void ForEachRosterCharacter(Visit pVisit)
{
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    BirchLinkedList* rRoster = rCombat ? rCombat->GetPartyList() : nullptr;
    for (BirchLinkedListEntry* rEntry = rRoster ? rRoster->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext)
        pVisit(static_cast<AdventureCombatEntity*>(rEntry->rData));
}

} // namespace

// --- Menu lists ------------------------------------------------------------------

void AdventureInventory::BuildEquippableList(AdventureCombatEntity* pCharacter, int pSlot, BirchLinkedList* pList)
{
    // The range check also guards the cxKindOfSlot lookup. Entries are added to pList as it
    // stands; emptying it is up to the caller.
    if (!pCharacter || !pList || pSlot < 0 || pSlot >= AdventureCombatEntity::cxEquipSlots) return;
    // Slot 0 is the weapon, for which no removal is offered. The other slots list "Unequip" even
    // when nothing is worn there.
    if (pSlot >= 1) {
        xrDummyUnequipItem->SetOverrideQuality(100001.0f);
        pList->AddElementAsTail("Unequip", xrDummyUnequipItem, DontDeleteThis);
        const AdventureItem* rWorn = pCharacter->GetEquipmentBySlot(pSlot);
        if (rWorn && rWorn->GetGemSlots() > 0) pList->AddElementAsTail("Change Gems", xrDummyGemsItem, DontDeleteThis);
    }
    // Indexed by slot: 2 and 3 share the accessory kind, 4 and 5 the combat item kind, so one held
    // accessory is offered for both its slots.
    static const int cxKindOfSlot[AdventureCombatEntity::cxEquipSlots] = {
        AdventureItem::cxKindWeapon,    AdventureItem::cxKindArmor,      AdventureItem::cxKindAccessory,
        AdventureItem::cxKindAccessory, AdventureItem::cxKindCombatItem, AdventureItem::cxKindCombatItem};
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureItem* rItem = ItemOf(rEntry);
        if (rItem->IsEquippableBy(pCharacter->GetName()) && rItem->GetEquipSlot() == cxKindOfSlot[pSlot])
            pList->AddElementAsTail("X", rItem, DontDeleteThis);
    }
}

void AdventureInventory::BuildExtendedItemList()
{
    mExtendedItemList->ClearList();
    ForEachActiveRosterCharacter([this](AdventureCombatEntity* pCharacter) {
        for (int i = 0; i < AdventureCombatEntity::cxEquipSlots; i++) {
            AdventureItem* rWorn = pCharacter->GetEquipmentBySlot(i);
            if (rWorn) mExtendedItemList->AddElementAsTail(pCharacter->GetName(), rWorn, DontDeleteThis);
        }
    });
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        mExtendedItemList->AddElementAsTail("Null", rEntry->rData, DontDeleteThis);
}

// Accepts null, so callers can pass on an empty equipment slot unchecked; empty gem slots are left
// out.
void AdventureInventory::AppendGemsOf(AdventureItem* pItem, const char* pOwner, BirchLinkedList* pList) const
{
    if (!pItem) return;
    for (int g = 0; g < pItem->GetGemSlots(); g++) {
        AdventureItem* rGem = pItem->GetGemInSlot(g);
        if (rGem) pList->AddElementAsTail(pOwner, rGem, DontDeleteThis);
    }
}

void AdventureInventory::BuildGemList()
{
    mGemList->ClearList();
    ForEachActiveRosterCharacter([this](AdventureCombatEntity* pCharacter) {
        for (int i = 0; i < AdventureCombatEntity::cxEquipSlots; i++)
            AppendGemsOf(pCharacter->GetEquipmentBySlot(i), pCharacter->GetName(), mGemList);
    });
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (ItemOf(rEntry)->IsUpgradeable()) mGemList->AddElementAsTail("Null", rEntry->rData, DontDeleteThis);
    }
}

void AdventureInventory::BuildGemListNoEquip()
{
    mGemList->ClearList();
    xrDummyUnequipItem->SetOverrideQuality(100001.0f);
    mGemList->AddElementAsTail("Unequip", xrDummyUnequipItem, DontDeleteThis);
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (ItemOf(rEntry)->IsUpgradeable()) mGemList->AddElementAsTail("Null", rEntry->rData, DontDeleteThis);
    }
    // The placeholder's quality is set before this, because the sort places entries by quality,
    // the highest first.
    SortListByCriteria(mGemList, 0, true);
}

void AdventureInventory::SortListByCriteria(BirchLinkedList* pList, int pCriterion, bool pFlag)
{
    if (!pList || pCriterion < 0 || pCriterion > 1) return;
    xSortListInReverse = pFlag;
    if (pCriterion == 0) pList->SortListUsing(CompareItemsByQuality);
}

int AdventureInventory::CompareItemsByQuality(const void* pEntryA, const void* pEntryB)
{
    // The sort passes pointers to entry pointers, hence the extra dereference.
    const BirchLinkedListEntry* rEntryA = *static_cast<BirchLinkedListEntry* const*>(pEntryA);
    const BirchLinkedListEntry* rEntryB = *static_cast<BirchLinkedListEntry* const*>(pEntryB);
    const float tQualityA = ItemOf(rEntryA)->ComputeQuality();
    const float tQualityB = ItemOf(rEntryB)->ComputeQuality();
    // B minus A puts the higher quality first. The factor keeps fractions through the cast to int:
    // 1.5 against 2.0 gives 20000 - 15000 = 5000, where the plain difference of 0.5 would become 0
    // and read as equal.
    const float tDifference = tQualityB * 10000.0f - tQualityA * 10000.0f;
    // Items with huge stats from their scripts differ by more than an int holds.
    if (tDifference != tDifference) return 0;
    // Converting a float outside the int range is undefined in C++, so both ends return before the
    // cast; 2147483648 is 2 to the 31st, one more than INT32_MAX.
    if (tDifference >= 2147483648.0f) return INT32_MAX;
    if (tDifference <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(tDifference);
}

// --- Charges after events --------------------------------------------------------

void AdventureInventory::ResetCharges()
{
    // The extended list is rebuilt to serve as the walk, so this refreshes held items and what
    // active characters wear, and leaves the list changed for whoever reads it next.
    BuildExtendedItemList();
    for (BirchLinkedListEntry* rEntry = mExtendedItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        ItemOf(rEntry)->RefreshCharges();
}

void AdventureInventory::RegenerateChargesAfterCombat()
{
    ForEachRosterCharacter([](AdventureCombatEntity* pCharacter) {
        for (int i = AdventureCombatEntity::cxSlotItemA; i <= AdventureCombatEntity::cxSlotItemB; i++) {
            AdventureItem* rItem = pCharacter->GetEquipmentBySlot(i);
            if (rItem && rItem->RegeneratesChargesAfterCombat()) rItem->SetCharges(rItem->GetChargesMax());
        }
    });
}

AdventureItem* AdventureInventory::FindBestReplacement(AdventureItem*)
{
    return nullptr;
}

void AdventureInventory::ReplaceExhaustedItems()
{
    ForEachRosterCharacter([this](AdventureCombatEntity* pCharacter) {
        for (int i = AdventureCombatEntity::cxSlotItemA; i <= AdventureCombatEntity::cxSlotItemB; i++) {
            AdventureItem* rItem = pCharacter->GetEquipmentBySlot(i);
            if (rItem && rItem->GetCharges() < 1) FindBestReplacement(rItem);
        }
    });
}

// --- Upgrading in place ------------------------------------------------------------

void AdventureInventory::ReplaceItemWithUpgrade(AdventureItem* pItem, const char* pUpgradeName)
{
    if (!pItem || !pUpgradeName) return;
    // Only a new entry is the upgrade: an item that joined a stack is not ours to move.
    mNewEntry = false;
    // The script runs to its end here, and its registration sets the two fields read next. If no
    // script can run, mNewEntry stays false and the upgrade counts as missing.
    RunItemScript(pUpgradeName);
    AdventureItem* rUpgrade = mNewEntry ? rLastRegisteredItem : nullptr;
    if (!rUpgrade || rUpgrade == pItem) {
        DebugManager::ForcePrint("AdventureInventory:ReplaceItemWithUpgrade - Error, item %p has no upgrade.\n",
                                 static_cast<void*>(pItem));
        rLastRegisteredItem = nullptr;
        return;
    }

    AdventureCombatEntity* rWearer = nullptr;
    ForEachRosterCharacter([&rWearer, pItem](AdventureCombatEntity* pCharacter) {
        if (!rWearer && pCharacter->GetSlotOfEquipment(pItem) != -1) rWearer = pCharacter;
    });
    if (rWearer) {
        // The upgrade moves from the inventory to the wearer, so its entry must go without
        // deleting it; otherwise the list would also own an item that is worn. The old item is
        // queued instead of deleted at once, as the caller still holds a pointer to it.
        rWearer->ReplaceEquipment(pItem, rUpgrade);
        rUpgrade->SetWearer(rWearer);
        LiberateItemP(rUpgrade);
        MemoryManager::AddGarbage(pItem, RootObject::DeleteThis);
    } else if (mItemList->IsElementOnList(pItem)) {
        // The upgrade takes the old item's entry.
        LiberateItemP(rUpgrade);
        // Has to follow LiberateItemP, which moves the same cursor to the upgrade's entry.
        // Swapping rData then keeps the old item's place in the list, and the entry's deleter is
        // reused for the old item.
        mItemList->SetRandomPointerToThis(pItem);
        BirchLinkedListEntry* rEntry = mItemList->GetRandomPointerWholeEntry();
        DeletionFunctionPtr rDeleter = rEntry->rDeletionFunc;
        rEntry->rData = rUpgrade;
        MemoryManager::AddGarbage(pItem, rDeleter ? rDeleter : RootObject::DeleteThis);
    } else {
        DebugManager::ForcePrint("Item was not equipped or in inventory. Failing.\n");
        // With no place to put it, the upgrade is taken off the list and queued for deletion, and
        // pItem is left as it was.
        LiberateItemP(rUpgrade);
        MemoryManager::AddGarbage(rUpgrade, RootObject::DeleteThis);
        DebugManager::ForcePrint("AdventureInventory:ReplaceItemWithUpgrade - Error, item %p was not in the inventory or "
                                 "equipped, but something tried to upgrade it to %p.\n",
                                 static_cast<void*>(pItem), static_cast<void*>(rUpgrade));
    }
    rLastRegisteredItem = nullptr;
}
