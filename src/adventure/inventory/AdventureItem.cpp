// Adventure items: names and name lines, kind flags, boosts, charges, cooldown,
// the combat action and copying. Gems, upgrades and lines are in AdventureItemGems.cpp.
#include "adventure/inventory/AdventureItem.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "core/script/ScriptNumbers.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "present/images/BirchBitmap.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

// Builds, configures, uses and copies single items. An item starts blank with a fresh id from the
// shared counter, and the setters then fill in its texts, kind, wearers and charges; some of them
// also write the type text, so the last such call decides what it shows. Order matters in two
// places: the equipment flag must be on before wearers are added, and the maximum must be set
// before the charges. In combat, the usability check, the consuming call and the turn start work
// together on charges and cooldown.
uint32_t AdventureItem::xItemUniqueIDCounter = 1;
bool AdventureItem::xHasBootedNames = false;
char AdventureItem::xEquipSlotNames[AdventureItem::cxEquipKinds][32] = {{0}};

namespace {
// The type text each equip kind writes; kind 0 leaves the text alone.
const char* const cxEquipTypeTexts[AdventureItem::cxEquipKinds] = {nullptr, "Weapon", "Armor", "Accessory", "Combat Item"};
// Copied into xEquipSlotNames by the first item constructed; until then GetEquipName would return
// empty text.
const char* const cxEquipSlotNameTexts[AdventureItem::cxEquipKinds] = {"None", "Weapon", "Armor", "Accessory", "Item"};

// Scripts can pass the word "Null" in any letter case to mean no text.
bool IsNullName(const char* pText)
{
    return !pText || !strcasecmp(pText, "Null");
}
} // namespace

AdventureItem::AdventureItem()
{
    mType = cxTypeCode;
    // The counter starts at 1, so the first item gets id 1 and 0 stays free for the save's empty
    // gem setting. Loading a save overrides the ids and restores the counter.
    mUniqueItemID = xItemUniqueIDCounter++;
    ResetString(mName, "AdventureItem");
    ResetString(mTopName, "AdventureItem");
    // -1 marks a free upgrade place, so it cannot be zeroed like the other fields.
    for (int8_t& rCode : mUpgradeCodes) rCode = -1;
    if (!xHasBootedNames) {
        xHasBootedNames = true;
        for (int i = 0; i < cxEquipKinds; i++) CopyBounded(xEquipSlotNames[i], sizeof(xEquipSlotNames[i]), cxEquipSlotNameTexts[i]);
    }
}

AdventureItem::~AdventureItem()
{
    free(mName);
    free(mDescription);
    free(mTopName);
    free(mBotName);
    FreePropertyLines();
    delete mAllowedCharacters;
    // Gems in the slots belong to this item and go with it. A gem that should survive must be
    // taken out first.
    for (AdventureItem*& rGem : mGems) {
        delete rGem;
        rGem = nullptr;
    }
    AdventureCombatActionCategory::DeleteEntry(mCombatAction);
}

const char* AdventureItem::GetEquipName() const
{
    if (mEquipKind < 0 || mEquipKind >= cxEquipKinds) return xEquipSlotNames[0];
    return xEquipSlotNames[mEquipKind];
}

// Derives both display lines from the name. "Iron Sword" gives "Iron" over "Sword". "Ring of Fire"
// is first split at index 4, then the space at index 7 puts the whole name back on the top line
// and clears the bottom one.
void AdventureItem::SetName(const char* pName)
{
    if (!pName) return;
    ResetString(mName, pName);

    // One space splits the name over two lines; two or more keep it on one. A
    // space in the last place does not count.
    const size_t tLength = strlen(mName);
    bool tFoundSpace = false;
    for (size_t i = 0; i + 1 < tLength; i++) {
        if (mName[i] != ' ') continue;
        if (tFoundSpace) {
            ResetString(mTopName, mName);
            ResetString(mBotName, nullptr);
            return;
        }
        tFoundSpace = true;
        free(mTopName);
        // Room for the i characters before the space plus the terminator.
        mTopName = static_cast<char*>(malloc(i + 1));
        if (mTopName) {
            memcpy(mTopName, mName, i);
            mTopName[i] = '\0';
        }
        ResetString(mBotName, &mName[i + 1]);
    }
    if (!tFoundSpace) ResetString(mTopName, mName);
}

// Replaces the lines SetName derived, so it has to come after SetName to last.
void AdventureItem::SetNameLines(const char* pTop, const char* pBottom)
{
    ResetString(mTopName, IsNullName(pTop) ? nullptr : pTop);
    ResetString(mBotName, IsNullName(pBottom) ? nullptr : pBottom);
}

void AdventureItem::SetDescription(const char* pText)
{
    ResetString(mDescription, pText);
}

void AdventureItem::SetIconImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // The item only points at the bitmap and does not free it. Without a library or a path the
    // icon is cleared.
    rIcon = (rLibrary && pPath) ? rLibrary->GetBitmap(pPath) : nullptr;
}

void AdventureItem::SetAdamantite()
{
    mIsAdamantite = true;
    CopyBounded(mItemTypeText, sizeof(mItemTypeText), "Crafting Item");
}

void AdventureItem::SetConsumable(bool pFlag)
{
    mIsConsumable = pFlag;
    // Lest the shop and the pack show a bare "Type:"; a kind already written stays.
    if (pFlag && !mItemTypeText[0]) CopyBounded(mItemTypeText, sizeof(mItemTypeText), "Consumable");
}

void AdventureItem::SetUpgradeable(bool pFlag)
{
    mIsUpgradeable = pFlag;
    // Written whatever the flag: scripts only ever pass true.
    CopyBounded(mItemTypeText, sizeof(mItemTypeText), "Gemstone");
}

void AdventureItem::SetEquipmentFlag(bool pFlag)
{
    const bool tWasEquipment = mIsEquipment;
    mIsEquipment = pFlag;
    delete mAllowedCharacters;
    mAllowedCharacters = nullptr;
    // Only the off-to-on switch makes a list; setting the flag twice leaves the
    // item wearable by nobody, which item scripts may rely on.
    if (!tWasEquipment && pFlag) mAllowedCharacters = new BirchLinkedList(true);
}

// A kind outside the table becomes none, and like kind 0 it leaves the type text as it was.
void AdventureItem::SetEquipSlot(int pKind)
{
    if (pKind < 0 || pKind >= cxEquipKinds) {
        mEquipKind = cxKindNone;
        return;
    }
    mEquipKind = pKind;
    if (cxEquipTypeTexts[pKind]) CopyBounded(mItemTypeText, sizeof(mItemTypeText), cxEquipTypeTexts[pKind]);
}

void AdventureItem::AddEquippableCharacer(const char* pName)
{
    // Without a list the name is dropped, so SetEquipmentFlag(true) must come first. Repeated
    // names are ignored.
    if (!pName || !mAllowedCharacters) return;
    for (BirchLinkedListEntry* rEntry = mAllowedCharacters->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (!strcmp(rEntry->rName, pName)) return;
    }
    // Only the entry's name matters. Every entry shares this static marker as its data, hence the
    // DontDeleteThis that keeps the list from freeing it.
    static int xMarker = 0;
    mAllowedCharacters->AddElementAsTail(pName, &xMarker, DontDeleteThis);
}

bool AdventureItem::IsEquippableBy(const char* pName) const
{
    // No list means nobody can wear the item. Names must match exactly, letter case included.
    if (!pName || !mAllowedCharacters) return false;
    for (BirchLinkedListEntry* rEntry = mAllowedCharacters->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (!strcmp(rEntry->rName, pName)) return true;
    }
    return false;
}

int32_t AdventureItem::GetModifier(int pCode) const
{
    switch (pCode) {
    case 9: return mDamageBoost;
    case 10: return mProtectionBoost;
    case 11: return mAccuracyBoost;
    case 12: return mEvasionBoost;
    case 13: return mInitiativeBoost;
    default: return 0;
    }
}

void AdventureItem::ApplyBonusesToStructure(EquipBonus& rBonus) const
{
    // Bonus values come from item scripts; the wearer's total is held at the int32 limits.
    for (int i = 0; i < EquipBonus::cxValues; i++) {
        // Adds to what rBonus already holds, so calling it for one item after another builds up a
        // total.
        rBonus.mValues[i] = script_numbers::ClampedSum(rBonus.mValues[i], mEquipBonus.mValues[i]);
    }
}

// Held between 0 and the maximum. The maximum starts at 0, so charges set before SetMaxCharges end
// up as 0.
void AdventureItem::SetCharges(int32_t pCharges)
{
    mCharges = pCharges;
    if (mCharges < 0) mCharges = 0;
    if (mCharges > mChargesMax) mCharges = mChargesMax;
}

void AdventureItem::SetMaxCharges(int32_t pMax)
{
    // Never below 1, which keeps a maximum of 0 for items that were never given one. Also fills
    // the charges, undoing an earlier SetCharges.
    mChargesMax = pMax < 1 ? 1 : pMax;
    mCharges = mChargesMax;
}

void AdventureItem::RegisterAction(AdventureCombatAction* pAction)
{
    // Registering the same action again must stop here, or the deletion below would leave the item
    // holding a deleted action.
    if (pAction == mCombatAction) return;
    // The old action may still be active for the item script: it leaves the stack first.
    AdventureCombatActionCategory::DeleteEntry(mCombatAction);
    mCombatAction = pAction;
}

void AdventureItem::RefreshCharges()
{
    if (mNoRefreshOnRest) return;
    mCharges = mChargesMax;
}

void AdventureItem::BeginTurn()
{
    if (mCurrentCooldown > 0) mCurrentCooldown--;
}

bool AdventureItem::CanBeUsedInCombatRightNow() const
{
    if (!mCombatAction || mCurrentCooldown > 0) return false;
    // A maximum of 0 means charges are not counted, and only the action and the cooldown decide.
    return mChargesMax == 0 || mCharges >= 1;
}

// Does not check usability itself; callers ask CanBeUsedInCombatRightNow first. With a cooldown of
// 2, the item is ready again after two BeginTurn calls.
void AdventureItem::ConsumeCombatAction()
{
    if (mChargesMax > 0 && mCharges > 0) mCharges--;
    if (mCooldown > 0) mCurrentCooldown = mCooldown;
}

AdventureItem* AdventureItem::Clone() const
{
    AdventureItem* nItem = new AdventureItem();
    nItem->mIsAdamantite = mIsAdamantite;
    nItem->mIsStackable = mIsStackable;
    // A copy stands for a single item, whatever the size of the stack it came from.
    nItem->mStackSize = 1;
    ResetString(nItem->mName, mName);
    ResetString(nItem->mDescription, mDescription);
    ResetString(nItem->mTopName, mTopName);
    ResetString(nItem->mBotName, mBotName);
    nItem->mPropertyLinesKey = mPropertyLinesKey;
    if (mPropertyLines && mPropertyLinesTotal > 0) {
        // calloc leaves every line pointer null, so ResetString starts from a defined value. The
        // total is set only once the array exists, so it never counts lines that are not there.
        nItem->mPropertyLines = static_cast<char**>(calloc(static_cast<size_t>(mPropertyLinesTotal), sizeof(char*)));
        if (nItem->mPropertyLines) {
            nItem->mPropertyLinesTotal = mPropertyLinesTotal;
            for (int i = 0; i < mPropertyLinesTotal; i++) ResetString(nItem->mPropertyLines[i], mPropertyLines[i]);
        }
    }
    nItem->mValue = mValue;
    nItem->mIsConsumable = mIsConsumable;
    nItem->mIsUpgradeable = mIsUpgradeable;
    memcpy(nItem->mUpgradeCodes, mUpgradeCodes, sizeof(mUpgradeCodes));
    nItem->mGemSlotCount = mGemSlotCount;
    nItem->mIsUnique = mIsUnique;
    nItem->mIsKeyItem = mIsKeyItem;
    nItem->mIsEquipment = mIsEquipment;
    nItem->mEquipKind = mEquipKind;
    nItem->mEquipBonus = mEquipBonus;
    if (mAllowedCharacters) {
        // The list must exist before the names are added, since AddEquippableCharacer ignores
        // names without one. The copy gets its own list because each item deletes its own.
        nItem->mAllowedCharacters = new BirchLinkedList(true);
        for (BirchLinkedListEntry* rEntry = mAllowedCharacters->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            nItem->AddEquippableCharacer(rEntry->rName);
        }
    }
    nItem->mHealthBoost = mHealthBoost;
    nItem->mDamageBoost = mDamageBoost;
    nItem->mProtectionBoost = mProtectionBoost;
    nItem->mAccuracyBoost = mAccuracyBoost;
    nItem->mEvasionBoost = mEvasionBoost;
    nItem->mInitiativeBoost = mInitiativeBoost;
    nItem->mNoRefreshOnRest = mNoRefreshOnRest;
    nItem->mRechargeEveryBattle = mRechargeEveryBattle;
    // The running cooldown and the remaining charges carry over, so a copy is no fresher than its
    // source.
    nItem->mCurrentCooldown = mCurrentCooldown;
    nItem->mCooldown = mCooldown;
    nItem->mCharges = mCharges;
    nItem->mChargesMax = mChargesMax;
    nItem->rIcon = rIcon;
    return nItem;
}
