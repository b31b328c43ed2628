// The inventory block of an adventure save: items by name, id and charges (made
// again by the item-list script), gem upgrades as codes (made again by the
// gem-cutter script) and the gems of worn equipment as pairs of ids.
#include "adventure/inventory/AdventureInventory.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Unique id (uint32) and charges (int8) that follow each item's name.
constexpr int64_t cxItemTailBytes = 5;
// Counter, money and the six crafting counts before the record count.
constexpr int64_t cxHeadBytes = 4 + 4 + 2 * AdventureInventory::cxCraftingGrades;
// Two unique ids.
constexpr int64_t cxPairBytes = 8;
// The gem id of a socket pair standing for an empty setting (item ids start at 1).
constexpr uint32_t cxEmptySetting = 0;

struct ItemRecord
{
    const AdventureItem* rItem;
};

struct IdPair
{
    uint32_t mFirst;
    uint32_t mSecond;
};

int8_t ClampedCharges(const AdventureItem* pItem)
{
    const int32_t tCharges = pItem->GetCharges();
    return static_cast<int8_t>(tCharges > 127 ? 127 : (tCharges < -128 ? -128 : tCharges));
}

// Calls pVisit (host, gem) for every gem in the worn equipment of the roster
// characters who fight in an active slot: roster order, slot order, gem slot order.
template <typename Visit> void ForEachWornGem(Visit pVisit)
{
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    BirchLinkedList* rRoster = rCombat ? rCombat->GetPartyList() : nullptr;
    for (BirchLinkedListEntry* rEntry = rRoster ? rRoster->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        const AdventureCombatEntity* rCharacter = static_cast<AdventureCombatEntity*>(rEntry->rData);
        if (!rCombat->IsEntityInParty(rCharacter)) continue;
        for (int i = 0; i < AdventureCombatEntity::cxEquipSlots; i++) {
            const AdventureItem* rWorn = rCharacter->GetEquipmentBySlot(i);
            for (int g = 0; rWorn && g < rWorn->GetGemSlots(); g++) {
                if (const AdventureItem* rGem = rWorn->GetGemInSlot(g)) pVisit(rWorn, rGem);
            }
        }
    }
}

} // namespace

void AdventureInventory::WriteToBuffer(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return;
    pBuffer->AppendUInt32(AdventureItem::xItemUniqueIDCounter);
    pBuffer->AppendInt32(mPlatina);
    // Written signed, read back unsigned: counts up to 65535 survive.
    for (int i = 0; i < cxCraftingGrades; i++) pBuffer->AppendInt16(static_cast<int16_t>(mCraftingCounts[i]));

    std::vector<ItemRecord> tRecords;
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureItem* rItem = static_cast<AdventureItem*>(rEntry->rData);
        const int tCopies = rItem->IsStackable() ? rItem->GetStackSize() : 1;
        for (int i = 0; i < tCopies; i++) tRecords.push_back({rItem});
    }
    ForEachWornGem([&tRecords](const AdventureItem*, const AdventureItem* pGem) { tRecords.push_back({pGem}); });
    pBuffer->AppendInt32(static_cast<int32_t>(tRecords.size()));
    for (const ItemRecord& rRecord : tRecords) {
        pBuffer->AppendStringWithLen(rRecord.rItem->GetName(), "NULL");
        pBuffer->AppendUInt32(rRecord.rItem->GetItemUniqueID());
        pBuffer->AppendInt8(ClampedCharges(rRecord.rItem));
    }

    std::vector<IdPair> tPairs;
    BuildGemList();
    for (BirchLinkedListEntry* rEntry = mGemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureItem* rGem = static_cast<AdventureItem*>(rEntry->rData);
        for (int i = 0; i < rGem->GetUpgradesTotal(); i++)
            tPairs.push_back({rGem->GetItemUniqueID(), static_cast<uint32_t>(static_cast<int32_t>(rGem->GetUpgradeCode(i)))});
    }
    // One pair per setting up to the last filled one, so every gem comes back in
    // its own setting; an empty setting before it is written with gem id 0.
    const AdventureItem* rLastHost = nullptr;
    ForEachWornGem([&tPairs, &rLastHost](const AdventureItem* pHost, const AdventureItem*) {
        if (pHost == rLastHost) return;
        rLastHost = pHost;
        int tLast = -1;
        for (int g = 0; g < pHost->GetGemSlots(); g++) {
            if (pHost->GetGemInSlot(g)) tLast = g;
        }
        for (int g = 0; g <= tLast; g++) {
            const AdventureItem* rGem = pHost->GetGemInSlot(g);
            tPairs.push_back({pHost->GetItemUniqueID(), rGem ? rGem->GetItemUniqueID() : cxEmptySetting});
        }
    });
    pBuffer->AppendInt32(static_cast<int32_t>(tPairs.size()));
    for (const IdPair& rPair : tPairs) {
        pBuffer->AppendUInt32(rPair.mFirst);
        pBuffer->AppendUInt32(rPair.mSecond);
    }
}

void AdventureInventory::ReadFromFile(VirtualFile* pFile)
{
    if (!pFile) return;
    // The working lists point into the item list, which is about to go.
    mExtendedItemList->ClearList();
    mGemList->ClearList();
    mItemList->ClearList();
    rLastRegisteredItem = nullptr;

    uint32_t tCounter = 0;
    pFile->Read(&tCounter, sizeof(tCounter), 1);
    // Money is never below 0, whatever a damaged file holds.
    int32_t tPlatina = 0;
    pFile->Read(&tPlatina, sizeof(tPlatina), 1);
    SetPlatina(tPlatina);
    for (int i = 0; i < cxCraftingGrades; i++) {
        uint16_t tCount = 0;
        pFile->Read(&tCount, sizeof(tCount), 1);
        mCraftingCounts[i] = tCount;
    }

    int32_t tRecords = 0;
    pFile->Read(&tRecords, sizeof(tRecords), 1);
    for (int32_t i = 0; i < tRecords && !pFile->IsEndOfData(); i++) {
        mNewEntry = false;
        char* tName = pFile->ReadLenString();
        RunItemScript(tName);
        AdventureItem* rMade = mItemList->GetTail() ? static_cast<AdventureItem*>(mItemList->GetTail()) : nullptr;
        if (mNewEntry && rMade) {
            uint32_t tID = 0;
            int8_t tCharges = 0;
            pFile->Read(&tID, sizeof(tID), 1);
            pFile->Read(&tCharges, sizeof(tCharges), 1);
            rMade->OverrideID(tID);
            rMade->SetCharges(tCharges);
        } else {
            pFile->SkipBytes(cxItemTailBytes);
        }
        free(tName);
    }

    int32_t tPairs = 0;
    pFile->Read(&tPairs, sizeof(tPairs), 1);
    // The setting each equipment's next socket pair names, in the order written.
    std::map<const AdventureItem*, int> tNextSetting;
    for (int32_t i = 0; i < tPairs && !pFile->IsEndOfData(); i++) {
        uint32_t tFirst = 0;
        uint32_t tSecond = 0;
        pFile->Read(&tFirst, sizeof(tFirst), 1);
        pFile->Read(&tSecond, sizeof(tSecond), 1);
        AdventureItem* rItem = LocateItemByItemID(tFirst);
        if (!rItem) continue;
        if (rItem->IsUpgradeable()) {
            AdventureMenu::ResolveGemAdjectives(rItem->GetName());
            rItem->ApplyUpgradeByCode(AdventureMenu::xGemAdjectiveList, static_cast<int32_t>(tSecond));
            continue;
        }
        if (rItem->GetGemSlots() < 1) continue;
        const int tSetting = tNextSetting[rItem]++;
        if (tSecond == cxEmptySetting) continue;
        // A socket: only a gem still on the inventory list moves, and only into a
        // free slot the equipment has, so no gem ever has two owners. The gem goes
        // back in its own setting; should that be taken, in the first free one.
        AdventureItem* rGem = LocateItemByItemID(tSecond);
        if (!rGem || rGem == rItem || !rGem->IsUpgradeable() || !mItemList->IsElementOnList(rGem)) continue;
        int tFreeSlot = (tSetting < rItem->GetGemSlots() && !rItem->GetGemInSlot(tSetting)) ? tSetting : -1;
        for (int g = 0; g < rItem->GetGemSlots() && tFreeSlot == -1; g++) {
            if (!rItem->GetGemInSlot(g)) tFreeSlot = g;
        }
        if (tFreeSlot == -1) continue;
        LiberateItemP(rGem);
        rItem->PlaceGemInSlot(tFreeSlot, rGem);
        if (AdventureCombatEntity* rWearer = rItem->GetWearer()) rWearer->RefreshEquipment();
    }

    AdventureItem::xItemUniqueIDCounter = tCounter;
    StackItems();
}

bool AdventureInventory::CheckBlock(VirtualFile* pFile)
{
    if (!pFile) return false;
    pFile->SkipBytes(cxHeadBytes);
    int32_t tRecords = 0;
    pFile->Read(&tRecords, sizeof(tRecords), 1);
    // A record takes at least a length prefix and its id and charges.
    if (tRecords < 0 || tRecords > pFile->GetRemainingBytes() / (1 + cxItemTailBytes)) {
        DebugManager::ForcePrint("AdventureInventory: the inventory block names %i items, which the save cannot hold.\n",
                                 static_cast<int>(tRecords));
        return false;
    }
    for (int32_t i = 0; i < tRecords && !pFile->IsEndOfData(); i++) {
        pFile->SkipLenString();
        pFile->SkipBytes(cxItemTailBytes);
    }
    int32_t tPairs = 0;
    pFile->Read(&tPairs, sizeof(tPairs), 1);
    if (pFile->IsEndOfData()) return false;
    if (tPairs < 0 || tPairs > pFile->GetRemainingBytes() / cxPairBytes) {
        DebugManager::ForcePrint("AdventureInventory: the inventory block names %i gem pairs, which the save cannot hold.\n",
                                 static_cast<int>(tPairs));
        return false;
    }
    pFile->SkipBytes(tPairs * cxPairBytes);
    return !pFile->IsEndOfData();
}
