// Gems in an item's slots, gem upgrades from the gem cutter's option lists, the
// quality measure that sorts lists, and the property and comparison lines the menus show.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/script/ScriptNumbers.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "present/images/BirchBitmap.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

// Keeps an item's stat totals in step with its gems and upgrades, and turns them into a sort value
// and menu text. A host's stored totals already include its gems: PlaceGemInSlot adds or subtracts
// a gem's stats through AddStatValue, and the getters without gems subtract them again on demand.
// Upgrading a gem that sits in a host therefore takes its stats out of the host, changes the gem
// and puts them back. These changes set mPropertyLinesKey to -1, which makes the next
// ResolvePropertyLines call rebuild the text. The comparison text is static, so the whole class
// shares one set.
bool AdventureItem::xBuiltUpgradeCosts = false;
int32_t AdventureItem::xUpgradeCost[AdventureItem::cxUpgradeCodes][AdventureItem::cxUpgradeGrades] = {{0}};
char AdventureItem::xUpgradeNames[AdventureItem::cxUpgradeGrades][AdventureItem::cxUpgradeNameLen] = {{0}};
// Names of the two items that xComparisonLines was built for; ResolveComparisonLines reads them to
// tell whether the lines can be reused.
char* AdventureItem::xComparisonItemA = nullptr;
char* AdventureItem::xComparisonItemB = nullptr;
char** AdventureItem::xComparisonLines = nullptr;
int32_t AdventureItem::xComparisonLinesTotal = 0;

namespace {

// Stat codes of upgrade lines, by stat index.
const char* const cxStatCodes[AdventureItem::cxStatTotal] = {"HLT", "ATP", "PRT", "ACC", "EVD", "INI", "SND",
                                                              "SNE", "BND", "BNE", "BLD", "PSN", "CRD", "TFY"};

// Property lines in the order the menus list them, by stat index.
struct LineFormat
{
    // Index handed to GetStatValue, so the row order of a table sets only the order of display and
    // can differ from the stat order.
    int mStat;
    // Takes exactly one int: the total in the property table, the difference in the comparison
    // table.
    const char* mFormat;
};
const LineFormat cxPropertyLines[AdventureItem::cxStatTotal] = {
    {AdventureItem::cxStatHealth, "[IMG|HP18] +%i"},      {AdventureItem::cxStatDamage, "[IMG|Atk18] +%i"},
    {AdventureItem::cxStatProtection, "[IMG|Prt18] +%i"}, {AdventureItem::cxStatInitiative, "[IMG|Ini18] +%i"},
    {AdventureItem::cxStatEvasion, "[IMG|Evd18] +%i"},    {AdventureItem::cxStatAccuracy, "[IMG|Acc18] +%i"},
    {6, "+StunDmg: %i"},  {7, "+StunEff: %i"}, {8, "+BlindDmg: %i"}, {9, "+BlindEff: %i"},
    {10, "+Bleed: %i"},   {11, "+Poison: %i"}, {12, "+Corrode: %i"}, {13, "+Terrify: %i"},
};
// The leading space in each format is a placeholder that ResolveComparisonLines overwrites with
// '+', '-' or '0'. A format without it would lose its first letter.
const LineFormat cxComparisonLines[AdventureItem::cxStatTotal] = {
    {AdventureItem::cxStatHealth, " Health: %+i"},       {AdventureItem::cxStatDamage, " Damage: %+i"},
    {AdventureItem::cxStatProtection, " Protect: %+i"},  {AdventureItem::cxStatInitiative, " Initiative: %+i"},
    {AdventureItem::cxStatEvasion, " Evade: %+i"},       {AdventureItem::cxStatAccuracy, " Accuracy: %+i"},
    {6, " StunDmg: %+i"}, {7, " StunEff: %+i"}, {8, " BlindDmg: %+i"}, {9, " BlindEff: %+i"},
    {10, " Bleed: %+i"},  {11, " Poison: %+i"}, {12, " Corrode: %+i"}, {13, " Terrify: %+i"},
};

// Menu stat code to stat index; -1 for codes an item does not answer.
int StatOfHeader(int pCode)
{
    // The codes do not run parallel to the bonus indexes: 9, 10 and 11 give bonuses 4, 5 and 6,
    // but 17 gives bonus 3 and 18 gives bonus 7. Callers turn -1 into a value of 0.
    switch (pCode) {
    case 0: return AdventureItem::cxStatHealth;
    case 1: return AdventureItem::cxStatDamage;
    case 2: return AdventureItem::cxStatProtection;
    case 3: return AdventureItem::cxStatAccuracy;
    case 4: return AdventureItem::cxStatEvasion;
    case 5: return AdventureItem::cxStatInitiative;
    case 9: return AdventureItem::cxStatFirstBonus + 4;
    case 10: return AdventureItem::cxStatFirstBonus + 5;
    case 11: return AdventureItem::cxStatFirstBonus + 6;
    case 17: return AdventureItem::cxStatFirstBonus + 3;
    case 18: return AdventureItem::cxStatFirstBonus + 7;
    default: return -1;
    }
}

// An option's upgrade code: its sub-list's first name.
bool OptionCode(const BirchLinkedList* pSublist, int8_t& rCode)
{
    // A missing or empty sub-list counts as having no code, so callers can pass an entry's data
    // without checking it first.
    if (!pSublist || !pSublist->GetHeadEntry()) return false;
    return AdventureItem::ReadUpgradeCode(pSublist->GetHeadEntry()->rName, rCode);
}

} // namespace

// --- Gem slots -----------------------------------------------------------------

void AdventureItem::SetGemCap(int pCount)
{
    // Script values end up between 0 and cxGemSlots, which keeps loops up to mGemSlotCount inside
    // mGems.
    if (pCount < 0) pCount = 0;
    if (pCount > cxGemSlots) pCount = cxGemSlots;
    mGemSlotCount = pCount;
}

AdventureItem* AdventureItem::GetGemInSlot(int pSlot) const
{
    // Checked against the fixed array size, not the current cap; a slot between the two is still a
    // valid read.
    if (pSlot < 0 || pSlot >= cxGemSlots) return nullptr;
    return mGems[pSlot];
}

// Swaps pGem into the slot and returns the gem that was there, now without a host. A null pGem
// just empties the slot. Since nullptr comes back for a refusal, for an empty slot and for the
// same gem again, mGemPlacementFailed is what tells a refusal apart.
AdventureItem* AdventureItem::PlaceGemInSlot(int pSlot, AdventureItem* pGem)
{
    // An item cannot be its own gem, as it would then add its own totals to itself.
    if (pSlot < 0 || pSlot >= cxGemSlots || pSlot >= mGemSlotCount || pGem == this) {
        mGemPlacementFailed = true;
        return nullptr;
    }
    mGemPlacementFailed = false;
    AdventureItem* rOld = mGems[pSlot];
    // Placing the gem that is already there must stop here; going on would clear its rHost and
    // return it as if it had been displaced.
    if (rOld == pGem) return nullptr;
    mGems[pSlot] = pGem;
    if (rOld) {
        RemoveItemFromProperties(rOld);
        rOld->rHost = nullptr;
    }
    if (pGem) {
        AddItemToProperties(pGem);
        pGem->rHost = this;
    }
    return rOld;
}

// For a host this is the total with gems included. Indexes outside the six named stats are read
// from the bonus array, offset by cxStatFirstBonus.
int32_t AdventureItem::GetStatValue(int pStat) const
{
    switch (pStat) {
    case cxStatHealth: return mHealthBoost;
    case cxStatDamage: return mDamageBoost;
    case cxStatProtection: return mProtectionBoost;
    case cxStatAccuracy: return mAccuracyBoost;
    case cxStatEvasion: return mEvasionBoost;
    case cxStatInitiative: return mInitiativeBoost;
    default: return mEquipBonus.GetValue(pStat - cxStatFirstBonus);
    }
}

// Stats come from item and gem-cutter scripts, so a total is held at the int32
// limits rather than overflowing.
void AdventureItem::AddStatValue(int pStat, int64_t pDelta)
{
    int32_t* rValue = nullptr;
    switch (pStat) {
    case cxStatHealth: rValue = &mHealthBoost; break;
    case cxStatDamage: rValue = &mDamageBoost; break;
    case cxStatProtection: rValue = &mProtectionBoost; break;
    case cxStatAccuracy: rValue = &mAccuracyBoost; break;
    case cxStatEvasion: rValue = &mEvasionBoost; break;
    case cxStatInitiative: rValue = &mInitiativeBoost; break;
    default:
        if (pStat >= cxStatFirstBonus && pStat < cxStatTotal) rValue = &mEquipBonus.mValues[pStat - cxStatFirstBonus];
        break;
    }
    if (rValue) *rValue = script_numbers::ClampToInt32(*rValue + pDelta);
}

// Copies the gem's current stats into this item's totals, so they must be taken out with
// RemoveItemFromProperties before the gem's own stats change.
void AdventureItem::AddItemToProperties(const AdventureItem* pGem)
{
    if (!pGem) return;
    for (int i = 0; i < cxStatTotal; i++) AddStatValue(i, pGem->GetStatValue(i));
    mPropertyLinesKey = -1;
}

void AdventureItem::RemoveItemFromProperties(const AdventureItem* pGem)
{
    if (!pGem) return;
    // Widened before negating, because the negative of the lowest int32 does not fit in an int32.
    for (int i = 0; i < cxStatTotal; i++) AddStatValue(i, -static_cast<int64_t>(pGem->GetStatValue(i)));
    mPropertyLinesKey = -1;
}

int32_t AdventureItem::GetStatValueFromGems(int pStat) const
{
    if (pStat < 0 || pStat >= cxStatTotal) return 0;
    // Summed in 64 bits and clamped once at the end, so a large positive gem and a large negative
    // one can cancel out whatever their slots.
    int64_t tSum = 0;
    for (int i = 0; i < mGemSlotCount; i++) {
        if (mGems[i]) tSum += mGems[i]->GetStatValue(pStat);
    }
    return script_numbers::ClampToInt32(tSum);
}

int32_t AdventureItem::GetStatValueNoGems(int pStat) const
{
    if (pStat < 0 || pStat >= cxStatTotal) return 0;
    // The item's own share is never stored; it is the total less the gems. A total of 10 with gems
    // giving 3 and 2 yields 5.
    return script_numbers::ClampedDifference(GetStatValue(pStat), GetStatValueFromGems(pStat));
}

int32_t AdventureItem::GetEquipmentBonusNoGems(int pIndex) const
{
    if (pIndex < 0 || pIndex >= EquipBonus::cxValues) return 0;
    return GetStatValueNoGems(cxStatFirstBonus + pIndex);
}

int32_t AdventureItem::GetEquipmentBonusFromGems(int pIndex) const
{
    if (pIndex < 0 || pIndex >= EquipBonus::cxValues) return 0;
    return GetStatValueFromGems(cxStatFirstBonus + pIndex);
}

int32_t AdventureItem::GetPropertyByInventoryHeaders(int pCode, bool pWithoutGems) const
{
    const int tStat = StatOfHeader(pCode);
    if (tStat < 0) return 0;
    return pWithoutGems ? GetStatValueNoGems(tStat) : GetStatValue(tStat);
}

int32_t AdventureItem::GetGemBoostPropertyByInventoryHeaders(int pCode) const
{
    const int tStat = StatOfHeader(pCode);
    return tStat < 0 ? 0 : GetStatValueFromGems(tStat);
}

// --- Upgrades ------------------------------------------------------------------

void AdventureItem::InitGemcutterCosts()
{
    // The tables are static and filled once; later calls return here.
    if (xBuiltUpgradeCosts) return;
    xBuiltUpgradeCosts = true;
    static const char* const cxGradeNames[cxUpgradeGrades] = {"Powder", "Flakes", "Shard", "Piece", "Chunk", "Ore"};
    memset(xUpgradeCost, 0, sizeof(xUpgradeCost));
    for (int g = 0; g < cxUpgradeGrades; g++) {
        // Each grade fills two rows in its own column, one costing 1 and the next costing 3. For g
        // = 2, rows 4 and 5 cost 1 and 3 in the "Shard" column. The table therefore needs at least
        // twice as many rows as there are grades.
        xUpgradeCost[g * 2][g] = 1;
        xUpgradeCost[g * 2 + 1][g] = 3;
        CopyBounded(xUpgradeNames[g], sizeof(xUpgradeNames[g]), cxGradeNames[g]);
    }
}

// Only a code that an 8-bit place holds, other than the -1 that marks a free place,
// can be recorded; any other would add its stats without using a place, for free
// and without end.
bool AdventureItem::ReadUpgradeCode(const char* pText, int8_t& rCode)
{
    int32_t tCode = 0;
    if (!pText || !script_numbers::ReadDecimal(pText, tCode)) return false;
    // 127 passes, while 128 and -1 are refused. rCode is written only on success.
    if (tCode < INT8_MIN || tCode > INT8_MAX || tCode == -1) return false;
    rCode = static_cast<int8_t>(tCode);
    return true;
}

// Places fill from the front, so the index of the first -1 is both the number of upgrades and the
// next free place. A full item returns cxUpgradeCodes, which is not a valid index.
int AdventureItem::GetUpgradesTotal() const
{
    for (int i = 0; i < cxUpgradeCodes; i++) {
        if (mUpgradeCodes[i] == -1) return i;
    }
    return cxUpgradeCodes;
}

int8_t AdventureItem::GetUpgradeCode(int pSlot) const
{
    if (pSlot < 0 || pSlot >= cxUpgradeCodes) return -1;
    return mUpgradeCodes[pSlot];
}

// Applies the option at pIndex, itself a list holding the code first and stat lines after it.
// Every check that can refuse the option comes before the first change, so a refusal leaves item,
// host and wearer as they were.
void AdventureItem::ApplyUpgrade(BirchLinkedList* pOptions, int pIndex)
{
    if (!pOptions) return;
    const int tFreePlace = GetUpgradesTotal();
    if (tFreePlace >= cxUpgradeCodes) return;
    const BirchLinkedList* rSublist = static_cast<BirchLinkedList*>(pOptions->GetElementBySlot(pIndex));
    // Two entries are the least that make sense: the code and one stat line.
    if (!rSublist || rSublist->GetListSize() < 2) return;
    int8_t tCode = 0;
    if (!OptionCode(rSublist, tCode)) {
        const char* rName = rSublist->GetHeadEntry() ? rSublist->GetHeadEntry()->rName : nullptr;
        DebugManager::ForcePrint("AdventureItem: Upgrade code %s is not an 8-bit code other than -1; the option is not applied.\n",
                                 rName ? rName : "NULL");
        return;
    }

    // A worn host comes off first so its wearer is recomputed around the change.
    // Without an inventory to hand it to, the wearer is left as it stands.
    AdventureItem* rHostItem = rHost;
    AdventureCombatEntity* rHostWearer = rHostItem ? rHostItem->GetWearer() : nullptr;
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    // Stays -1 unless the host was found in one of the wearer's slots and taken off, and so
    // decides at the end whether it is put back on.
    int tWornSlot = -1;
    if (rHostWearer && rInventory) {
        tWornSlot = rHostWearer->GetSlotOfEquipment(rHostItem);
        // An item with gem slots never joins a stack, so the host survives this.
        if (tWornSlot != -1) rHostWearer->EquipToSlot(tWornSlot, nullptr);
    }
    // Must happen while this gem still has its old stats. If a gem giving 2 damage gains 3, the
    // host loses 2 here and gets 5 back below, a net gain of 3.
    if (rHostItem) rHostItem->RemoveItemFromProperties(this);

    mUpgradeCodes[tFreePlace] = tCode;
    for (const BirchLinkedListEntry* rLine = rSublist->GetHeadEntry()->rNext; rLine; rLine = rLine->rNext) {
        // "ATP 2": three letters, a separator, then the number. Shorter lines say nothing.
        const char* tText = rLine->rName;
        // "ATP 2" is five characters long, with its number starting at offset 4. The separator
        // itself is not examined.
        if (!tText || strlen(tText) < 5) continue;
        for (int i = 0; i < cxStatTotal; i++) {
            // Letter case is ignored, and a line whose code matches no stat adds nothing.
            if (strncasecmp(tText, cxStatCodes[i], 3)) continue;
            int32_t tAmount = 0;
            script_numbers::ReadDecimal(tText + 4, tAmount);
            AddStatValue(i, tAmount);
            break;
        }
    }
    mPropertyLinesKey = -1;

    if (rHostItem) rHostItem->AddItemToProperties(this);
    if (tWornSlot != -1) {
        rHostWearer->EquipToSlot(tWornSlot, rHostItem);
        // Taking the host off handed it to the inventory, so once it is worn again the inventory
        // has to let go of it.
        rInventory->LiberateItemP(rHostItem);
    }
}

// Finds the first option with this code and passes its position on. tIndex advances for unreadable
// options too, since ApplyUpgrade counts positions over the whole list. A pCode of -1 matches
// nothing, because ReadUpgradeCode refuses it.
void AdventureItem::ApplyUpgradeByCode(BirchLinkedList* pOptions, int pCode)
{
    if (!pOptions) return;
    int tIndex = 0;
    for (const BirchLinkedListEntry* rEntry = pOptions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tIndex++) {
        int8_t tCode = 0;
        if (!OptionCode(static_cast<const BirchLinkedList*>(rEntry->rData), tCode) || tCode != pCode) continue;
        ApplyUpgrade(pOptions, tIndex);
        return;
    }
}

// --- Quality -------------------------------------------------------------------

void AdventureItem::SetOverrideQuality(float pQuality)
{
    mQualityOverride = pQuality;
    // Zero switches the override off and brings the computed value back, so zero itself cannot be
    // forced.
    mOverrideQuality = pQuality != 0.0f;
}

// Weighted sum of the totals, gems included, plus 5 for each upgrade recorded on this item itself.
// With 20 health, 10 damage and one upgrade it is 2 + 3.3 + 5 = 10.3. An override wins even for
// items that are neither equipment nor upgradeable.
float AdventureItem::ComputeQuality() const
{
    if (mOverrideQuality) return mQualityOverride;
    if (!mIsEquipment && !mIsUpgradeable) return 0.0f;
    // Bonuses 0 and 2 carry no weight here.
    const int32_t* tBonus = mEquipBonus.mValues;
    float tQuality = 0.1f * static_cast<float>(mHealthBoost);
    tQuality += 0.33f * static_cast<float>(mDamageBoost);
    tQuality += 0.33f * static_cast<float>(mProtectionBoost);
    tQuality += 0.15f * static_cast<float>(mAccuracyBoost);
    tQuality += 0.15f * static_cast<float>(mEvasionBoost);
    tQuality += 0.5f * static_cast<float>(mInitiativeBoost);
    tQuality += 0.2f * static_cast<float>(tBonus[1]);
    tQuality += 0.2f * static_cast<float>(tBonus[3]);
    tQuality += 0.05f * static_cast<float>(tBonus[4]);
    tQuality += 0.05f * static_cast<float>(tBonus[5]);
    tQuality += 0.05f * static_cast<float>(tBonus[6]);
    tQuality += 0.33f * static_cast<float>(tBonus[7]);
    tQuality += 5.0f * static_cast<float>(GetUpgradesTotal());
    return tQuality;
}

// --- Display lines -------------------------------------------------------------

void AdventureItem::FreePropertyLines()
{
    for (int i = 0; i < mPropertyLinesTotal && mPropertyLines; i++) free(mPropertyLines[i]);
    free(mPropertyLines);
    mPropertyLines = nullptr;
    mPropertyLinesTotal = 0;
}

// Rebuilds the text unless lines exist for the same key. A key of -1 never counts as a match,
// which is how stat changes force a rebuild.
void AdventureItem::ResolvePropertyLines(int pKey)
{
    if (mPropertyLines && pKey == mPropertyLinesKey && mPropertyLinesKey != -1) return;
    FreePropertyLines();
    mPropertyLinesKey = pKey;
    if (!mIsEquipment && !mIsUpgradeable) return;

    // The first pass sizes the array and the second fills it; both must skip the same zero stats
    // or the writes would run past the end.
    int tCount = 0;
    for (const LineFormat& rLine : cxPropertyLines) {
        if (GetStatValue(rLine.mStat)) tCount++;
    }
    if (!tCount) return;
    mPropertyLines = static_cast<char**>(calloc(static_cast<size_t>(tCount), sizeof(char*)));
    if (!mPropertyLines) return;
    for (const LineFormat& rLine : cxPropertyLines) {
        const int32_t tValue = GetStatValue(rLine.mStat);
        // Counts up from the 0 that FreePropertyLines left behind.
        if (tValue) mPropertyLines[mPropertyLinesTotal++] = InitializeString(rLine.mFormat, tValue);
    }
}

const char* AdventureItem::GetPropertyLine(int pLine) const
{
    if (!mPropertyLines || pLine < 0 || pLine >= mPropertyLinesTotal) return nullptr;
    return mPropertyLines[pLine];
}

void AdventureItem::ClearComparisonLines()
{
    for (int i = 0; i < xComparisonLinesTotal && xComparisonLines; i++) free(xComparisonLines[i]);
    free(xComparisonLines);
    xComparisonLines = nullptr;
    xComparisonLinesTotal = 0;
    ResetString(xComparisonItemA, nullptr);
    ResetString(xComparisonItemB, nullptr);
}

void AdventureItem::ResolveComparisonLines(const AdventureItem* pOther) const
{
    if (!pOther) return;
    // Reused only when both names match in the same order; comparing B with A after A with B
    // builds new lines. An unnamed item always causes a rebuild.
    if (xComparisonItemA && xComparisonItemB && mName && pOther->mName && !strcmp(xComparisonItemA, mName) &&
        !strcmp(xComparisonItemB, pOther->mName))
        return;
    ClearComparisonLines();
    ResetString(xComparisonItemA, mName);
    ResetString(xComparisonItemB, pOther->mName);

    // At most one line per stat, so room for all of them makes a counting pass unnecessary.
    xComparisonLines = static_cast<char**>(calloc(cxStatTotal, sizeof(char*)));
    if (!xComparisonLines) return;
    for (const LineFormat& rLine : cxComparisonLines) {
        const int32_t tMine = GetStatValue(rLine.mStat);
        const int32_t tTheirs = pOther->GetStatValue(rLine.mStat);
        // A stat that both items lack is left out, but equal non-zero values still get a line.
        if (!tMine && !tTheirs) continue;
        char* tText = InitializeString(rLine.mFormat, script_numbers::ClampedDifference(tTheirs, tMine));
        if (!tText) continue;
        // The first character tells the menu the direction. Damage 3 here against 5 on the other
        // gives "+Damage: +2", and equal values give "0Damage: +0".
        tText[0] = tTheirs > tMine ? '+' : (tTheirs < tMine ? '-' : '0');
        xComparisonLines[xComparisonLinesTotal++] = tText;
    }
}

// Yields the texture coordinates of a 15-pixel square, starting at x 35 for a filled slot and x 1
// for any other. Vertical values grow upwards, so rTop is larger than rBottom. On a 64 by 64 sheet
// a filled slot gives left 35/64, right 50/64, top 63/64 and bottom 48/64. Without a usable sheet
// the outputs keep the caller's values.
void AdventureItem::ResolveGemCoordinates(int pSlot, const BirchBitmap* pSheet, float& rLeft, float& rTop, float& rRight,
                                          float& rBottom) const
{
    if (!pSheet || pSheet->GetWidth() < 1 || pSheet->GetHeight() < 1) return;
    const float tWidth = static_cast<float>(pSheet->GetWidth());
    const float tHeight = static_cast<float>(pSheet->GetHeight());
    const bool tFilled = pSlot >= 0 && pSlot < mGemSlotCount && mGems[pSlot];
    const float tX = tFilled ? 35.0f : 1.0f;
    rLeft = tX / tWidth;
    rRight = rLeft + 15.0f / tWidth;
    rTop = 1.0f - (1.0f / tHeight);
    rBottom = 1.0f - (1.0f / tHeight + 15.0f / tHeight);
}
