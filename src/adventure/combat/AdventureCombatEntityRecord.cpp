// A party character's save record: what the player earned (form, experience,
// health, abilities by name, equipment by name). Everything else comes back from
// the character's creation script, which has run before the record is read.
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"
#include "core/script/LuaManager.h"
#include "core/script/ScriptNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace {

// Unique id (uint32) and charges (int8) after a slot's item name.
constexpr int64_t cxSlotTailBytes = 5;
// Experience (int32) and health fraction (float32) after the form name.
constexpr int64_t cxRecordFixedBytes = 8;

bool IsNullName(const char* pName)
{
    return !pName || !strcasecmp(pName, "NULL");
}

// The record's health fraction, made safe to apply: non-finite fractions are
// refused, the rest clamped to what SetHealth would keep anyway.
bool UsableFraction(float& rFraction)
{
    if (!std::isfinite(rFraction)) return false;
    if (rFraction < 0.0f) rFraction = 0.0f;
    if (rFraction > 1.0f) rFraction = 1.0f;
    return true;
}

} // namespace

void WriteItemName(BirchAutoBuffer* pBuffer, const AdventureItem* pItem)
{
    if (!pBuffer) return;
    if (!pItem) {
        pBuffer->AppendStringWithLen("NULL");
        return;
    }
    pBuffer->AppendStringWithLen(pItem->GetName(), "NULL");
    pBuffer->AppendUInt32(pItem->GetItemUniqueID());
    // One signed byte: charges beyond it are written at its ends, never wrapped.
    int32_t tCharges = pItem->GetCharges();
    if (tCharges > 127) tCharges = 127;
    if (tCharges < -128) tCharges = -128;
    pBuffer->AppendInt8(static_cast<int8_t>(tCharges));
}

void HandleItemInSlot(VirtualFile* pFile, AdventureItem*& rSlot)
{
    if (!pFile) return;
    delete rSlot;
    rSlot = nullptr;

    char* tName = pFile->ReadLenString();
    if (IsNullName(tName)) {
        free(tName);
        return;
    }
    // The item the script registers as a new entry is the saved one; it leaves
    // the inventory for the slot.
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    AdventureItem* rMade = nullptr;
    if (rInventory) {
        rInventory->ClearNewEntryFlag();
        AdventureInventory::RunItemScript(tName);
        if (rInventory->WasLastRegistrationNewEntry()) rMade = rInventory->GetLastRegisteredItem();
        if (rMade) rInventory->LiberateItemP(rMade);
    }
    free(tName);

    if (!rMade) {
        pFile->SkipBytes(cxSlotTailBytes);
        return;
    }
    uint32_t tID = 0;
    int8_t tCharges = 0;
    pFile->Read(&tID, sizeof(tID), 1);
    pFile->Read(&tCharges, sizeof(tCharges), 1);
    rMade->OverrideID(tID);
    rMade->SetCharges(tCharges);
    rSlot = rMade;
}

void AdventureCombatEntity::WriteToBuffer(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return;
    pBuffer->AppendStringWithLen(mName, "Null");
    pBuffer->AppendStringWithLen(mFormName, "Null");
    pBuffer->AppendInt32(mExperience);
    float tFraction = mHealthMax != 0 ? static_cast<float>(mHealth) / static_cast<float>(mHealthMax) : 1.0f;
    if (!std::isfinite(tFraction)) tFraction = 1.0f;
    pBuffer->AppendFloat(tFraction);

    // The count is what is written, so the names always match it.
    std::vector<const char*> tNames;
    for (const BirchLinkedListEntry* rEntry = mActionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureCombatActionCategory* rAction = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        tNames.push_back(rAction->GetName());
        const BirchLinkedList* rSublist = rAction->GetSublist();
        for (const BirchLinkedListEntry* rSub = rSublist ? rSublist->GetHeadEntry() : nullptr; rSub; rSub = rSub->rNext)
            tNames.push_back(static_cast<AdventureCombatActionCategory*>(rSub->rData)->GetName());
    }
    pBuffer->AppendInt32(static_cast<int32_t>(tNames.size()));
    for (const char* rName : tNames) pBuffer->AppendStringWithLen(rName, "Null");

    for (const AdventureItem* rItem : mEquipment) WriteItemName(pBuffer, rItem);
}

void AdventureCombatEntity::ReadFromFile(VirtualFile* pFile)
{
    if (!pFile) return;
    char* tForm = pFile->ReadLenString();
    SetFormName(tForm);
    free(tForm);

    int32_t tExperience = 0;
    pFile->Read(&tExperience, sizeof(tExperience), 1);
    // The saved total is added to what the character has (nothing, after its
    // creation script); GainXP stops a total the counter cannot hold at its end.
    GainXP(tExperience);

    float tFraction = 1.0f;
    pFile->Read(&tFraction, sizeof(tFraction), 1);
    if (pFile->IsEndOfData()) tFraction = 1.0f;
    const bool tApplyHealth = UsableFraction(tFraction);
    // The share comes back to the nearest whole point: cut down, as a share set by a
    // script is, 121 of 127 would come back as 120 after a float round trip, and every
    // further save and load would take another point.
    const auto tApplyShare = [this, tFraction]() {
        SetHealth(script_numbers::TruncateToInt32(std::round(static_cast<float>(mHealthMax) * tFraction)));
    };
    if (tApplyHealth) tApplyShare();

    int32_t tAbilities = 0;
    pFile->Read(&tAbilities, sizeof(tAbilities), 1);
    WipeActions();
    LuaManager* rLua = LuaManager::Fetch();
    for (int32_t i = 0; i < tAbilities && !pFile->IsEndOfData(); i++) {
        char* tName = pFile->ReadLenString();
        if (tName && rLua && mAbilityPath) rLua->PushExecPop(this, mAbilityPath, 1, "S", tName);
        free(tName);
    }

    for (AdventureItem*& rSlot : mEquipment) HandleItemInSlot(pFile, rSlot);

    // The loaded equipment counts in full, and the saved fraction holds of the
    // maximum it gives.
    RefreshEquipment();
    if (tApplyHealth) tApplyShare();
}

void AdventureCombatEntity::SkipEntityData(VirtualFile* pFile)
{
    if (!pFile) return;
    pFile->SkipLenString();
    pFile->SkipBytes(cxRecordFixedBytes);
    int32_t tAbilities = 0;
    pFile->Read(&tAbilities, sizeof(tAbilities), 1);
    for (int32_t i = 0; i < tAbilities && !pFile->IsEndOfData(); i++) pFile->SkipLenString();
    AdventureItem* tScratch = nullptr;
    for (int i = 0; i < cxEquipSlots; i++) HandleItemInSlot(pFile, tScratch);
    delete tScratch;
}

bool AdventureCombatEntity::CheckRecord(VirtualFile* pFile)
{
    if (!pFile) return false;
    pFile->SkipLenString();
    pFile->SkipBytes(cxRecordFixedBytes);
    int32_t tAbilities = 0;
    pFile->Read(&tAbilities, sizeof(tAbilities), 1);
    // Every name takes at least its length prefix.
    if (tAbilities < 0 || tAbilities > pFile->GetRemainingBytes()) {
        DebugManager::ForcePrint("AdventureCombatEntity: a character record names %i abilities, which the save cannot hold.\n",
                                 static_cast<int>(tAbilities));
        return false;
    }
    for (int32_t i = 0; i < tAbilities && !pFile->IsEndOfData(); i++) pFile->SkipLenString();
    for (int i = 0; i < cxEquipSlots && !pFile->IsEndOfData(); i++) {
        char* tName = pFile->ReadLenString();
        if (!tName) return false;
        if (!IsNullName(tName)) pFile->SkipBytes(cxSlotTailBytes);
        free(tName);
    }
    return !pFile->IsEndOfData();
}

void AdventureCombatEntity::RefreshEquipment()
{
    mEquipmentHealthBoost = 0;
    for (AdventureItem* rItem : mEquipment) {
        if (!rItem) continue;
        rItem->SetWearer(this);
        mEquipmentHealthBoost += rItem->GetHealthBoost();
    }
    RecomputeEquipmentBonuses();
    SetHealthMax(mRequestedHealthMax);
}
