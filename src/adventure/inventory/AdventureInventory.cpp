// The inventory: so far its items, money, crafting and catalyst counts and save block.
#include "adventure/inventory/AdventureInventory.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/files/VirtualFile.h"
#include "core/script/LuaManager.h"
#include "world/maps/MapManager.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
// Unique id (uint32) and charges (int8) that follow each item's name.
constexpr int64_t cxItemTailBytes = 5;
// Two unique ids.
constexpr int64_t cxPairBytes = 8;
} // namespace

AdventureItem* AdventureInventory::xrDummyUnequipItem = nullptr;
AdventureItem* AdventureInventory::xrDummyGemsItem = nullptr;

AdventureInventory::AdventureInventory()
    : mItemList(new BirchLinkedList(true)),
      mDummyUnequipItem(new AdventureItem()),
      mDummyGemsItem(new AdventureItem())
{
    mType = cxTypeCode;
    xrDummyUnequipItem = mDummyUnequipItem;
    xrDummyGemsItem = mDummyGemsItem;
}

AdventureInventory::~AdventureInventory()
{
    delete mItemList;
    if (xrDummyUnequipItem == mDummyUnequipItem) xrDummyUnequipItem = nullptr;
    if (xrDummyGemsItem == mDummyGemsItem) xrDummyGemsItem = nullptr;
    delete mDummyUnequipItem;
    delete mDummyGemsItem;
}

AdventureInventory* AdventureInventory::Fetch()
{
    MapManager* tMapManager = MapManager::Fetch();
    return tMapManager ? tMapManager->GetAdventureInventory() : nullptr;
}

int AdventureInventory::GetCraftingCount(int pGrade) const
{
    if (pGrade < 0 || pGrade >= cxCraftingGrades) return 0;
    return mCraftingCounts[pGrade];
}

void AdventureInventory::SetCraftingCount(int pGrade, int pCount)
{
    if (pGrade < 0 || pGrade >= cxCraftingGrades) return;
    mCraftingCounts[pGrade] = pCount;
}

int AdventureInventory::GetCatalystCount(int pType) const
{
    if (pType < 0 || pType >= cxCatalystTypes) return 0;
    return mCatalystCounts[pType];
}

void AdventureInventory::SetCatalystCount(int pType, int pCount)
{
    if (pType < 0 || pType >= cxCatalystTypes) return;
    mCatalystCounts[pType] = pCount < 0 ? 0 : pCount;
}

void AdventureInventory::AddCatalyst(int pType)
{
    if (pType < 0 || pType >= cxCatalystTypes) return;
    mCatalystCounts[pType]++;
}

int AdventureInventory::ComputeCatalystBonus(int pType) const
{
    switch (pType) {
    case 0: return mCatalystCounts[0] / 5 * 10;
    case 1: return mCatalystCounts[1] / 3 * 2;
    case 2: return mCatalystCounts[2] / 3;
    case 3: return mCatalystCounts[3] / 3 * 2;
    case 4: return mCatalystCounts[4] / 3 * 2;
    case 5: return mCatalystCounts[5] / 3;
    default: return 0;
    }
}

void AdventureInventory::RegisterItem(AdventureItem* pItem)
{
    if (!pItem) return;
    mNewEntry = true;
    if (pItem->IsStackable()) {
        for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureItem* rHeld = static_cast<AdventureItem*>(rEntry->rData);
            if (rHeld == pItem) return;
            if (!rHeld->IsStackable() || strcasecmp(rHeld->GetName(), pItem->GetName())) continue;
            rHeld->SetStackSize(rHeld->GetStackSize() + 1);
            rLastRegisteredItem = rHeld;
            mNewEntry = false;
            delete pItem;
            return;
        }
    }
    // An item already held is not listed twice.
    if (mItemList->IsElementOnList(pItem)) return;
    mItemList->AddElementAsTail(pItem->GetName(), pItem, RootObject::DeleteThis);
    rLastRegisteredItem = pItem;
}

AdventureItem* AdventureInventory::GetItem(const char* pName) const
{
    if (!pName) return nullptr;
    for (BirchLinkedListEntry* rEntry = mItemList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureItem* rHeld = static_cast<AdventureItem*>(rEntry->rData);
        if (!strcmp(rHeld->GetName(), pName)) return rHeld;
    }
    return nullptr;
}

void AdventureInventory::LiberateItemP(AdventureItem* pItem)
{
    if (!pItem || !mItemList->SetRandomPointerToThis(pItem)) return;
    mItemList->LiberateRandomPointerEntry();
    if (rLastRegisteredItem == pItem) rLastRegisteredItem = nullptr;
}

int AdventureInventory::GetItemCount() const
{
    return mItemList->GetListSize();
}

void AdventureInventory::WriteToBuffer(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return;
    pBuffer->AppendUInt32(AdventureItem::xItemUniqueIDCounter);
    pBuffer->AppendInt32(mPlatina);
    // Written signed, read back unsigned: counts up to 65535 survive.
    for (int i = 0; i < cxCraftingGrades; i++) pBuffer->AppendInt16(static_cast<int16_t>(mCraftingCounts[i]));
    pBuffer->AppendInt32(0);
    pBuffer->AppendInt32(0);
}

void AdventureInventory::ReadFromFile(VirtualFile* pFile)
{
    if (!pFile) return;
    uint32_t tCounter = 0;
    pFile->Read(&tCounter, sizeof(tCounter), 1);
    pFile->Read(&mPlatina, sizeof(mPlatina), 1);
    for (int i = 0; i < cxCraftingGrades; i++) {
        uint16_t tCount = 0;
        pFile->Read(&tCount, sizeof(tCount), 1);
        mCraftingCounts[i] = tCount;
    }
    // Items are made again by the item-list script, which this build does not
    // run yet: their records are stepped over, and so are the pairs.
    int32_t tRecords = 0;
    pFile->Read(&tRecords, sizeof(tRecords), 1);
    for (int32_t i = 0; i < tRecords && !pFile->IsEndOfData(); i++) {
        pFile->SkipLenString();
        pFile->SkipBytes(cxItemTailBytes);
    }
    int32_t tPairs = 0;
    pFile->Read(&tPairs, sizeof(tPairs), 1);
    if (tPairs > 0) pFile->SkipBytes(tPairs * cxPairBytes);
    AdventureItem::xItemUniqueIDCounter = tCounter;
}

bool AdventureInventory::CheckBlock(VirtualFile* pFile)
{
    if (!pFile) return false;
    // Counter, money and the six crafting counts.
    pFile->SkipBytes(4 + 4 + 2 * cxCraftingGrades);
    int32_t tRecords = 0;
    pFile->Read(&tRecords, sizeof(tRecords), 1);
    if (tRecords < 0) return false;
    for (int32_t i = 0; i < tRecords && !pFile->IsEndOfData(); i++) {
        pFile->SkipLenString();
        pFile->SkipBytes(cxItemTailBytes);
    }
    int32_t tPairs = 0;
    pFile->Read(&tPairs, sizeof(tPairs), 1);
    if (tPairs < 0 || tPairs > pFile->GetRemainingBytes() / cxPairBytes) return false;
    pFile->SkipBytes(tPairs * cxPairBytes);
    return !pFile->IsEndOfData();
}

void AdventureInventory::Debug_AwardPlatina()
{
    SetPlatina(mPlatina + 1000);
}

void AdventureInventory::Debug_AwardCrafting()
{
    static const char* const cxMaterials[] = { "Adamantite Powder x10", "Adamantite Flakes x10", "Adamantite Shard x10",
                                               "Adamantite Piece x10",  "Adamantite Chunk x10",  "Adamantite Ore x10" };
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua || !AdventureLevel::xItemListPath) return;
    for (const char* rMaterial : cxMaterials) rLua->ExecuteLuaFile(AdventureLevel::xItemListPath, 1, "S", rMaterial);
}
