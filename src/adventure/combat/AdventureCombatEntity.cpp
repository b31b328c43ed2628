// Combatants: identity, health, equipment, derived figures, images, drops and
// defeat tags. Effects, growth and the ability list have files of their own.
#include "adventure/combat/AdventureCombatEntity.h"

#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/CombatFormFigures.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DataList.h"
#include "core/data/DataLibrary.h"
#include "present/images/BirchBitmap.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Stores a combatant's own figures and works out speed, protection, damage, accuracy and dodge
// from them on each call, so a changed stat or worn item shows in the next reading. The plain
// getters and the form preview share the same helpers and differ only in the stored figure they
// pass in. Equipping is the one path here that trades items with the inventory, and it also
// refreshes the cached bonus total, the health boost and the health maximum. Strings, lists and
// worn items belong to the combatant, while images are borrowed from the data library.
char* AdventureCombatEntity::xUseAction = nullptr;
char* AdventureCombatEntity::xUseTarget = nullptr;
char* AdventureCombatEntity::xLastItemImagePath = nullptr;
int AdventureCombatEntity::xDummyPtr = 0;

AdventureCombatEntity::AdventureCombatEntity()
    : mDataList(new DataList()),
      mDropList(new BirchLinkedList(true)),
      mDefeatTags(new BirchLinkedList(false)),
      mActionList(new BirchLinkedList(true)),
      mEffectList(new BirchLinkedList(true))
{
    mType = cxTypeCode;
    ResetString(mFormName, "Human");
    ResetString(mAbilityPath, "Data/Scripts/VoidScript.lua");
    ResetString(mSkillbookResolvePath, "Data/Scripts/VoidScript.lua");
    // Must not stay null: ModifyInternalState compares against it without a check of its own.
    ResetString(mInternalState, "Standard");
    // The header gives this array no initial values. 1 leaves damage unscaled, so a type no script
    // mentions is taken in full.
    for (float& rMultiplier : mDamageMultipliers) rMultiplier = 1.0f;
    mFaceTableDim.Set(0.0f, 0.0f, 1.0f, 1.0f);
    for (float(&rPoint)[2] : mRenderPoints) rPoint[0] = rPoint[1] = 0.0f;
}

AdventureCombatEntity::~AdventureCombatEntity()
{
    free(mName);
    free(mDisplayName);
    free(mFormName);
    free(mAbilityPath);
    free(mSkillbookResolvePath);
    free(mAIPath);
    free(mInternalState);
    delete mActionList;
    delete mDropList;
    delete mDefeatTags;
    delete mEffectList;
    // Worn items belong to the combatant in all six slots and die with it; none goes back to the
    // inventory here.
    for (AdventureItem*& rItem : mEquipment) {
        delete rItem;
        rItem = nullptr;
    }
    delete mDataList;
}

// Returns the position of the name in cxNames, ignoring letter case, so the order of that table is
// part of the contract: "protection" gives 2. A null or unknown name gives -1, which must not be
// used as an index.
int CombatFormFigures::FigureOf(const char* pName)
{
    static const char* const cxNames[cxFigures] = { "Health Max", "Damage", "Protection", "Speed", "Accuracy", "Evade" };
    if (!pName) return -1;
    for (int i = 0; i < cxFigures; i++) {
        if (!strcasecmp(pName, cxNames[i])) return i;
    }
    return -1;
}

// --- Identity ----------------------------------------------------------------

void AdventureCombatEntity::SetName(const char* pName)
{
    if (pName) ResetString(mName, pName);
}

void AdventureCombatEntity::SetDisplayName(const char* pName)
{
    // The word "Null" in any letter case counts as no display name; GetDisplayName then falls back
    // to mName.
    ResetString(mDisplayName, (!pName || !strcasecmp(pName, "Null")) ? nullptr : pName);
}

void AdventureCombatEntity::SetFormName(const char* pName)
{
    if (pName) ResetString(mFormName, pName);
}

void AdventureCombatEntity::SetAbilityPath(const char* pPath)
{
    if (pPath) ResetString(mAbilityPath, pPath);
}

void AdventureCombatEntity::SetSkillbookResolverPath(const char* pPath)
{
    if (pPath) ResetString(mSkillbookResolvePath, pPath);
}

void AdventureCombatEntity::SetAIOverride(const char* pPath)
{
    // Unlike the setters around it, this one passes a null path on instead of ignoring it.
    ResetString(mAIPath, pPath);
}

void AdventureCombatEntity::SetInternalStateName(const char* pName)
{
    if (pName) ResetString(mInternalState, pName);
}

void AdventureCombatEntity::ModifyInternalState(const char* pName)
{
    // Names that differ only in letter case count as the same state. The test also returns early
    // when the caller hands in mInternalState itself, so the string is never reset from its own
    // buffer.
    if (!pName || !strcasecmp(pName, mInternalState)) return;
    ResetString(mInternalState, pName);
}

// --- Health ------------------------------------------------------------------

void AdventureCombatEntity::SetHealth(int32_t pValue)
{
    // Taken before mHealth changes, since the health bar slides from this old value to the new
    // one.
    mDisplayHealthFrom = mHealth;
    mHealth = pValue;
    // The upper limit is applied before the lower one, so the result is never negative. With a
    // maximum of 50, a value of 70 becomes 50 and -5 becomes 0.
    if (mHealth > GetHealthMax()) mHealth = GetHealthMax();
    if (mHealth < 0) mHealth = 0;
    // Update counts this up by one per call and stops at 45, so a change restarts a run of 90
    // updates.
    mHealthDisplayTimer = -45;
    mDisplayHealthTo = mHealth;
}

void AdventureCombatEntity::SetHealthPercent(float pFraction)
{
    // A fraction above 1 or below 0 does no harm, because SetHealth cuts the result into range:
    // 1.5 of 80 asks for 120 and ends at 80.
    SetHealth(script_numbers::TruncateToInt32(static_cast<float>(mHealthMax) * pFraction));
}

void AdventureCombatEntity::Update()
{
    if (mHealthDisplayTimer < 45) mHealthDisplayTimer++;
}

// --- Statistics --------------------------------------------------------------

float AdventureCombatEntity::GetDamageFactor(int pType) const
{
    // An unknown type gives 0, not the neutral 1, so damage multiplied by it vanishes.
    if (pType < 0 || pType >= cxDamageTypes) return 0.0f;
    return mDamageMultipliers[pType];
}

void AdventureCombatEntity::SetResistance(int pType, float pValue)
{
    // Every damage figure is scaled by the multiplier and cut to an int: only a finite one is kept.
    if (pType < 0 || pType >= cxDamageTypes || !std::isfinite(pValue)) return;
    mDamageMultipliers[pType] = pValue;
}

void AdventureCombatEntity::SetComboPoints(int32_t pPoints)
{
    // Keeps the points within 0 to cxComboPointsMax: 15 is stored as 12, and -3 as 0.
    if (pPoints < 0) pPoints = 0;
    if (pPoints > cxComboPointsMax) pPoints = cxComboPointsMax;
    mComboPoints = pPoints;
}

// The derived figures add script integers (stats, gear boosts, effect strengths) that
// may each sit at the int limits: they are summed wide and cut into range.
int32_t AdventureCombatEntity::GetBaseSpeed() const
{
    return SpeedFrom(mSpeed);
}

int32_t AdventureCombatEntity::SpeedFrom(int32_t pSpeed) const
{
    int64_t tSpeed = pSpeed;
    // Only the first four slots count: weapon, armor and both accessories. The items in slots 4
    // and 5 add no speed.
    for (int i = 0; i < cxGearSlots; i++) {
        if (!mEquipment[i]) continue;
        // The cast widens the first term, so the two modifiers are added in 64 bits. Initiative on
        // gear counts as speed too: an item with speed 5 and initiative 3 adds 8.
        tSpeed += static_cast<int64_t>(mEquipment[i]->GetModifier(cxCodeSpeed)) + mEquipment[i]->GetModifier(cxCodeInitiative);
    }
    return script_numbers::ClampToInt32(tSpeed);
}

int32_t AdventureCombatEntity::GetProtection() const
{
    return ProtectionFrom(mProtection);
}

int32_t AdventureCombatEntity::ProtectionFrom(int32_t pProtection) const
{
    const int32_t tProtection = script_numbers::ClampToInt32(static_cast<int64_t>(pProtection) + ComputeTotalModifier(cxCodeProtection));
    // Only the top is limited: 80 stored with 25 from modifiers makes 105 and reads 90, while a
    // negative total passes through unchanged.
    return tProtection > cxProtectionCap ? cxProtectionCap : tProtection;
}

int32_t AdventureCombatEntity::GetDamageAverage() const
{
    return DamageAverageFrom(mDamage);
}

int32_t AdventureCombatEntity::DamageAverageFrom(int32_t pDamage) const
{
    // Flat amounts are gathered first and the percentage is applied to their whole sum. A stored
    // 20, gear of 10 and an attack effect of 6 make 36; a percent effect of 50 then gives 36 x 1.5
    // = 54.
    int64_t tFlat = pDamage;
    for (int i = 0; i < cxGearSlots; i++) {
        if (mEquipment[i]) tFlat += mEquipment[i]->GetModifier(cxCodeAttack);
    }
    // Percent effects add to one another instead of multiplying: two of 25 make 150. Only effects
    // feed this sum; gear gives flat attack alone.
    int64_t tPercent = 100;
    for (BirchLinkedListEntry* rEntry = mEffectList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatEffectPack* rEffect = static_cast<const CombatEffectPack*>(rEntry->rData);
        if (rEffect->mCode == cxCodeAttackPercent) tPercent += rEffect->mStrength;
        else if (rEffect->mCode == cxCodeAttack) tFlat += rEffect->mStrength;
    }
    // Damage cannot be weakened below half: effects totalling -80 would leave 20 percent, which is
    // raised to 50, so a flat 36 gives 18.
    if (tPercent < 50) tPercent = 50;
    return script_numbers::TruncateToInt32(static_cast<float>(tFlat) * (static_cast<float>(tPercent) / 100.0f));
}

// The base terms are crossed: accuracy takes the stored evade and dodge the
// stored accuracy. Character scripts are balanced around it.
int32_t AdventureCombatEntity::GetAccuracyBonus() const
{
    return script_numbers::ClampToInt32(static_cast<int64_t>(ComputeTotalModifier(cxCodeAccuracy)) + mAccuracyGrowthTerm + mBaseEvade);
}

int32_t AdventureCombatEntity::GetDodgeBonus() const
{
    // Only the base term is crossed; the growth term is dodge's own. With no growth or modifiers,
    // a stored accuracy of 8 and evade of 3 read as dodge 8 and accuracy 3.
    return script_numbers::ClampToInt32(static_cast<int64_t>(ComputeTotalModifier(cxCodeEvade)) + mEvadeGrowthTerm + mBaseAccuracy);
}

int32_t AdventureCombatEntity::GetPropertyByInventoryHeaders(int pColumn, bool pBaseValues) const
{
    switch (pColumn) {
    // The maximum has a single stored figure, so this column ignores pBaseValues.
    case 0: return mHealthMax;
    case 1: return pBaseValues ? mDamage : GetDamageAverage();
    case 2: return pBaseValues ? mProtection : GetProtection();
    // Crossed in the same way as GetAccuracyBonus, so the two readings differ only by the
    // modifiers. Column 4 follows GetDodgeBonus likewise.
    case 3: return pBaseValues ? script_numbers::ClampToInt32(static_cast<int64_t>(mAccuracyGrowthTerm) + mBaseEvade) : GetAccuracyBonus();
    case 4: return pBaseValues ? script_numbers::ClampToInt32(static_cast<int64_t>(mEvadeGrowthTerm) + mBaseAccuracy) : GetDodgeBonus();
    case 5: return pBaseValues ? mSpeed : GetBaseSpeed();
    default: return 0;
    }
}

int32_t AdventureCombatEntity::GetPropertyInForm(int pColumn, const CombatFormFigures& pForm) const
{
    using F = CombatFormFigures;
    // A party character's script figure sits inside the stored one beside growth,
    // catalysts and gear, which stay: the form's figure takes the script figure's place.
    const bool tGrows = !mIsEnemy && mStatsFinalized;
    // Picks the stored figure a form would lead to. For a finalized party character the script's
    // part is swapped out: stored 140 with a script figure of 100 and a form figure of 120 gives
    // 140 + 120 - 100 = 160, which keeps the 40 gained elsewhere.
    const auto Replaced = [&](int pFigure, int32_t pStored, int32_t pScript) -> int32_t {
        if (!pForm.mHas[pFigure]) return pStored;
        // An enemy takes the form's figure whole, with no growth to preserve.
        if (mIsEnemy) return pForm.mValues[pFigure];
        // Before the stats are finalized the stored figure is returned as it is, even when the
        // form names another.
        if (!tGrows) return pStored;
        return script_numbers::ClampToInt32(static_cast<int64_t>(pStored) + pForm.mValues[pFigure] - pScript);
    };
    switch (pColumn) {
    case 0: return Replaced(F::cxHealthMax, mHealthMax, mRequestedHealthMax);
    case 1: return DamageAverageFrom(Replaced(F::cxDamage, mDamage, mBaseDamage));
    // Protection is replaced outright for enemies and party characters alike; gear and effects are
    // added afterwards and the cap still applies.
    case 2: return ProtectionFrom(pForm.mHas[F::cxProtection] ? pForm.mValues[F::cxProtection] : mProtection);
    case 3: {
        // The form's evade feeds the accuracy column, and its accuracy feeds the dodge column
        // below, to match the crossed terms of GetAccuracyBonus and GetDodgeBonus. Change all of
        // them together.
        const int32_t tEvade = pForm.mHas[F::cxEvade] ? pForm.mValues[F::cxEvade] : mBaseEvade;
        return script_numbers::ClampToInt32(static_cast<int64_t>(ComputeTotalModifier(cxCodeAccuracy)) + mAccuracyGrowthTerm + tEvade);
    }
    case 4: {
        const int32_t tAccuracy = pForm.mHas[F::cxAccuracy] ? pForm.mValues[F::cxAccuracy] : mBaseAccuracy;
        return script_numbers::ClampToInt32(static_cast<int64_t>(ComputeTotalModifier(cxCodeEvade)) + mEvadeGrowthTerm + tAccuracy);
    }
    case 5: {
        // Speed does not use Replaced: a party character's deftness growth is worked out anew from
        // the form's speed. An unfinalized party character keeps mSpeed, and gear is added in
        // every case.
        int32_t tSpeed = mSpeed;
        if (pForm.mHas[F::cxSpeed] && mIsEnemy) tSpeed = pForm.mValues[F::cxSpeed];
        else if (pForm.mHas[F::cxSpeed] && tGrows) tSpeed = SpeedWithDeftness(pForm.mValues[F::cxSpeed]);
        return SpeedFrom(tSpeed);
    }
    default: return 0;
    }
}

float AdventureCombatEntity::GetResistanceInForm(int pType, const CombatFormFigures& pForm) const
{
    if (pType < 0 || pType >= cxDamageTypes) return 0.0f;
    // The range test must come first, as it keeps pType from indexing past the form's arrays.
    // Types the form does not cover use the combatant's current resistance.
    if (pType >= CombatFormFigures::cxResistances || !pForm.mHasResistance[pType]) return GetResistanceTo(pType);
    return ResistanceFrom(pType, pForm.mResistances[pType]);
}

// --- Equipment ---------------------------------------------------------------

void AdventureCombatEntity::EquipToSlot(int pSlot, AdventureItem* pItem)
{
    if (pSlot < 0 || pSlot >= cxEquipSlots) return;
    // The dummy item stands for "wear nothing" and is turned into null, so it is never stored in a
    // slot or given a wearer.
    if (pItem && pItem == AdventureInventory::xrDummyUnequipItem) pItem = nullptr;
    // Handing back an item and taking it again would leave it in two places.
    if (pItem && pItem == mEquipment[pSlot]) return;

    int32_t tOldHealthBoost = 0;
    if (AdventureItem* rOld = mEquipment[pSlot]) {
        // The slot is emptied before the item is handed over, so it is never both worn and in the
        // inventory.
        mEquipment[pSlot] = nullptr;
        // Read now because the item may no longer exist when the boost is adjusted below.
        tOldHealthBoost = rOld->GetHealthBoost();
        rOld->SetWearer(nullptr);
        // The inventory may merge the item into a stack and delete it: nothing of
        // it is used after this call.
        AdventureInventory* rInventory = AdventureInventory::Fetch();
        if (rInventory) rInventory->RegisterItem(rOld);
        else delete rOld;
    }

    mEquipment[pSlot] = pItem;
    // Must follow the slot's assignment, since the total is built from what mEquipment holds.
    RecomputeEquipmentBonuses();
    if (pItem) pItem->SetWearer(this);
    // Adjusts the boost by the difference between the two items: 30 with an old item of 10 and a
    // new one of 25 becomes 45. An empty side counts as 0.
    mEquipmentHealthBoost = script_numbers::ClampToInt32(static_cast<int64_t>(mEquipmentHealthBoost) + (pItem ? pItem->GetHealthBoost() : 0) -
                                         tOldHealthBoost);
    // Passes the same requested maximum again, after the boost is updated, so that SetHealthMax
    // works with the new boost.
    SetHealthMax(mRequestedHealthMax);
}

void AdventureCombatEntity::RecomputeEquipmentBonuses()
{
    // The total is rebuilt from the start, so calling this repeatedly does not count an item
    // twice. All six slots contribute, unlike the gear loops above.
    mEquipBonusTotal.Initialize();
    for (AdventureItem* rItem : mEquipment) {
        if (rItem) rItem->ApplyBonusesToStructure(mEquipBonusTotal);
    }
}

// Swaps the pointer in place and refreshes only the bonus total. The old item is neither deleted
// nor returned to the inventory, so it is left to the caller, and wearers and the health boost are
// not touched here. Returns false, changing nothing, when either item is null or the old one is
// not worn.
bool AdventureCombatEntity::ReplaceEquipment(AdventureItem* pOldItem, AdventureItem* pNewItem)
{
    if (!pOldItem || !pNewItem) return false;
    const int tSlot = GetSlotOfEquipment(pOldItem);
    if (tSlot == -1) return false;
    mEquipment[tSlot] = pNewItem;
    RecomputeEquipmentBonuses();
    return true;
}

AdventureItem* AdventureCombatEntity::GetEquipmentBySlot(int pSlot) const
{
    if (pSlot < 0 || pSlot >= cxEquipSlots) return nullptr;
    return mEquipment[pSlot];
}

int AdventureCombatEntity::GetSlotOfEquipment(const AdventureItem* pItem) const
{
    // Without this test a null item would match the first empty slot.
    if (!pItem) return -1;
    for (int i = 0; i < cxEquipSlots; i++) {
        if (mEquipment[i] == pItem) return i;
    }
    return -1;
}

// --- Drops and defeat tags ---------------------------------------------------

void AdventureCombatEntity::RegisterDrop(int32_t pLow, int32_t pHigh, const char* pItemName)
{
    if (!pItemName) return;
    KEST_MEMORY_HERE();
    CombatDropPack* nDrop = static_cast<CombatDropPack*>(kestmemoryalloc(sizeof(CombatDropPack)));
    // When memory runs out the drop is left out without any message.
    if (!nDrop) return;
    nDrop->mLow = pLow;
    nDrop->mHigh = pHigh;
    CopyBounded(nDrop->mItemName, sizeof(nDrop->mItemName), pItemName);
    // The entry is named from the pack's bounded copy, not from pItemName, so both agree even if a
    // long name was cut.
    mDropList->AddElementAsTail(nDrop->mItemName, nDrop);
}

void AdventureCombatEntity::RegisterDefeatTag(const char* pTag)
{
    // The entry's data is the combatant itself, which is why the constructor makes this list with
    // false, unlike the lists that own their packs.
    if (pTag) mDefeatTags->AddElementAsTail(pTag, this);
}

void AdventureCombatEntity::AppendDefeatTagsToList(BirchLinkedList* pList)
{
    if (!pList) return;
    for (BirchLinkedListEntry* rEntry = mDefeatTags->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        // The receiving list gets this combatant as data but must not delete it, hence
        // DontDeleteThis. Tags keep their order, and repeated ones are all passed on.
        pList->AddElementAsTail(rEntry->rName, this, DontDeleteThis);
    }
}

// --- Images and render points ------------------------------------------------

BirchBitmap* AdventureCombatEntity::LookUpImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // A null path gives a null image, so handing null to a portrait setter clears that portrait.
    if (!rLibrary || !pPath) return nullptr;
    return rLibrary->GetBitmap(pPath);
}

BirchBitmap* AdventureCombatEntity::GetVendorSprite(int pIndex) const
{
    if (pIndex < 0 || pIndex >= cxVendorSprites) return nullptr;
    return rVendorSprites[pIndex];
}

void AdventureCombatEntity::SetTurnPortrait(const char* pPath)
{
    rTurnPortrait = LookUpImage(pPath);
}

void AdventureCombatEntity::SetCardPortrait(const char* pPath)
{
    rCardPortrait = LookUpImage(pPath);
}

void AdventureCombatEntity::SetFieldPortrait(const char* pPath)
{
    rFieldPortrait = LookUpImage(pPath);
}

void AdventureCombatEntity::SetCountermask(const char* pPath)
{
    // The word "Null" clears the image without asking the library for a bitmap of that name.
    rCountermask = (pPath && !strcasecmp(pPath, "Null")) ? nullptr : LookUpImage(pPath);
}

void AdventureCombatEntity::SetVendorSprite(const char* pPath, int pIndex)
{
    if (pIndex < 0 || pIndex >= cxVendorSprites) return;
    rVendorSprites[pIndex] = (pPath && !strcasecmp(pPath, "Null")) ? nullptr : LookUpImage(pPath);
}

void AdventureCombatEntity::SetCharacterFaceTableImg(const char* pPath)
{
    rFaceTableImg = LookUpImage(pPath);
}

void AdventureCombatEntity::SetCharacterFaceTableDim(float pLft, float pTop, float pRgt, float pBot)
{
    mFaceTableDim.Set(pLft, pTop, pRgt, pBot);
}

void AdventureCombatEntity::SetRenderPoint(int pSlot, float pX, float pY)
{
    if (pSlot < 0 || pSlot >= cxRenderPoints) return;
    mRenderPoints[pSlot][0] = pX;
    mRenderPoints[pSlot][1] = pY;
}

void AdventureCombatEntity::GetUIRenderPosition(int pSlot, float& rX, float& rY) const
{
    // Set before the range check, so a caller with a bad slot gets 0, 0 and not leftover values.
    rX = 0.0f;
    rY = 0.0f;
    if (pSlot < 0 || pSlot >= cxRenderPoints) return;
    rX = mRenderPoints[pSlot][0];
    rY = mRenderPoints[pSlot][1];
}
