// The inventory: so far its money, crafting counts and save block.
#include "adventure/inventory/AdventureInventory.h"

#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/files/VirtualFile.h"
#include "world/maps/MapManager.h"

#include <cstdlib>

namespace {
// Unique id (uint32) and charges (int8) that follow each item's name.
constexpr int64_t cxItemTailBytes = 5;
// Two unique ids.
constexpr int64_t cxPairBytes = 8;
} // namespace

AdventureInventory::AdventureInventory() = default;
AdventureInventory::~AdventureInventory() = default;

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
