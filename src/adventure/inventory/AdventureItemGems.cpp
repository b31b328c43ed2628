// An item's gem slots as the menus work them: placing and removing gems (the host
// carries its gems' values), the menu stat codes and the property lines.
#include "adventure/inventory/AdventureItem.h"

#include "core/base/Common.h"

#include <cstdlib>

AdventureItem* AdventureItem::PlaceGemInSlot(int pSlot, AdventureItem* pGem)
{
    if (pSlot < 0 || pSlot >= cxGemSlots || pSlot >= mGemSlotCount || pGem == this) {
        mGemPlacementFailed = true;
        return nullptr;
    }
    mGemPlacementFailed = false;
    AdventureItem* rOld = mGems[pSlot];
    mGems[pSlot] = pGem;
    if (rOld) {
        AddItemToProperties(rOld, -1);
        rOld->rHost = nullptr;
    }
    if (pGem) {
        AddItemToProperties(pGem, 1);
        pGem->rHost = this;
    }
    mPropertyLinesKey = -1;
    return rOld;
}

void AdventureItem::AddItemToProperties(const AdventureItem* pItem, int pSign)
{
    mHealthBoost += pSign * pItem->mHealthBoost;
    mDamageBoost += pSign * pItem->mDamageBoost;
    mProtectionBoost += pSign * pItem->mProtectionBoost;
    mAccuracyBoost += pSign * pItem->mAccuracyBoost;
    mEvasionBoost += pSign * pItem->mEvasionBoost;
    mInitiativeBoost += pSign * pItem->mInitiativeBoost;
    for (int i = 0; i < EquipBonus::cxValues; i++) mEquipBonus.mValues[i] += pSign * pItem->mEquipBonus.mValues[i];
}

int AdventureItem::GetUpgradesTotal() const
{
    for (int i = 0; i < cxUpgradeCodes; i++) {
        if (mUpgradeCodes[i] == -1) return i;
    }
    return cxUpgradeCodes;
}

int32_t AdventureItem::GetPropertyByInventoryHeaders(int pCode, bool pWithoutGems) const
{
    int32_t tValue = 0;
    switch (pCode) {
    case 0: tValue = mHealthBoost; break;
    case 1: tValue = mDamageBoost; break;
    case 2: tValue = mProtectionBoost; break;
    case 3: tValue = mAccuracyBoost; break;
    case 4: tValue = mEvasionBoost; break;
    case 5: tValue = mInitiativeBoost; break;
    case 9: tValue = mEquipBonus.GetValue(4); break;
    case 10: tValue = mEquipBonus.GetValue(5); break;
    case 11: tValue = mEquipBonus.GetValue(6); break;
    case 17: tValue = mEquipBonus.GetValue(3); break;
    case 18: tValue = mEquipBonus.GetValue(7); break;
    default: return 0;
    }
    return pWithoutGems ? tValue - GetGemBoostPropertyByInventoryHeaders(pCode) : tValue;
}

int32_t AdventureItem::GetGemBoostPropertyByInventoryHeaders(int pCode) const
{
    int32_t tTotal = 0;
    for (int i = 0; i < mGemSlotCount && i < cxGemSlots; i++) {
        if (mGems[i]) tTotal += mGems[i]->GetPropertyByInventoryHeaders(pCode, false);
    }
    return tTotal;
}

void AdventureItem::ResolvePropertyLines(int pKey)
{
    if (mPropertyLines && pKey == mPropertyLinesKey && mPropertyLinesKey != -1) return;
    for (int i = 0; i < mPropertyLinesTotal && mPropertyLines; i++) free(mPropertyLines[i]);
    free(mPropertyLines);
    mPropertyLines = nullptr;
    mPropertyLinesTotal = 0;
    mPropertyLinesKey = pKey;
    if (!mIsEquipment && !mIsUpgradeable) return;

    static const char* const cxBonusFormats[EquipBonus::cxValues] = {
        "+StunDmg: %i", "+StunEff: %i", "+BlindDmg: %i", "+BlindEff: %i",
        "+Bleed: %i",   "+Poison: %i",  "+Corrode: %i",  "+Terrify: %i",
    };
    const struct { const char* mFormat; int32_t mValue; } cxBoosts[] = {
        { "[IMG|HP18] +%i", mHealthBoost },      { "[IMG|Atk18] +%i", mDamageBoost },
        { "[IMG|Prt18] +%i", mProtectionBoost }, { "[IMG|Ini18] +%i", mInitiativeBoost },
        { "[IMG|Evd18] +%i", mEvasionBoost },    { "[IMG|Acc18] +%i", mAccuracyBoost },
    };
    char* tLines[6 + EquipBonus::cxValues] = {};
    int tCount = 0;
    for (const auto& rBoost : cxBoosts) {
        if (rBoost.mValue != 0) tLines[tCount++] = InitializeString(rBoost.mFormat, rBoost.mValue);
    }
    for (int i = 0; i < EquipBonus::cxValues; i++) {
        if (mEquipBonus.mValues[i] != 0) tLines[tCount++] = InitializeString(cxBonusFormats[i], mEquipBonus.mValues[i]);
    }
    if (tCount == 0) return;
    mPropertyLines = static_cast<char**>(calloc(static_cast<size_t>(tCount), sizeof(char*)));
    if (!mPropertyLines) {
        for (int i = 0; i < tCount; i++) free(tLines[i]);
        return;
    }
    for (int i = 0; i < tCount; i++) mPropertyLines[i] = tLines[i];
    mPropertyLinesTotal = tCount;
}

const char* AdventureItem::GetPropertyLine(int pIndex) const
{
    if (!mPropertyLines || pIndex < 0 || pIndex >= mPropertyLinesTotal) return nullptr;
    return mPropertyLines[pIndex];
}
