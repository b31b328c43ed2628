// One thing the adventure party can own: equipment, combat items, gems,
// consumables, key items and crafting material. Lives in exactly one place: the
// inventory's list, a combatant's equipment slot or another item's gem slot.
#pragma once
#include "adventure/inventory/EquipBonus.h"
#include "core/base/RootObject.h"

#include <cstdint>

class AdventureCombatAction;
class AdventureCombatEntity;
class BirchBitmap;
class BirchLinkedList;
struct lua_State;

class AdventureItem : public RootObject
{
public:
    static constexpr int cxTypeCode = 35;
    static constexpr int cxUpgradeCodes = 12;
    static constexpr int cxGemSlots = 6;
    static constexpr int cxEquipKinds = 5;
    static constexpr int cxTypeTextLen = 80;

    // Equip kinds.
    static constexpr int cxKindNone = 0;
    static constexpr int cxKindWeapon = 1;
    static constexpr int cxKindArmor = 2;
    static constexpr int cxKindAccessory = 3;
    static constexpr int cxKindCombatItem = 4;

    // The next unique id handed to a new item; the inventory save block keeps it.
    static uint32_t xItemUniqueIDCounter;
    // Filled by the first item constructed.
    static bool xHasBootedNames;
    static char xEquipSlotNames[cxEquipKinds][32];

    AdventureItem();
    ~AdventureItem() override;

    // Identity and texts.
    uint32_t GetItemUniqueID() const { return mUniqueItemID; }
    void OverrideID(uint32_t pID) { mUniqueItemID = pID; }
    const char* GetName() const { return mName; }
    const char* GetTopName() const { return mTopName; }
    const char* GetBotName() const { return mBotName; }
    const char* GetDescription() const { return mDescription; }
    const char* GetItemTypeString() const { return mItemTypeText; }
    int32_t GetValue() const { return mValue; }
    BirchBitmap* GetIconImage() const { return rIcon; }
    const char* GetEquipName() const;
    void SetName(const char* pName);
    void SetNameLines(const char* pTop, const char* pBottom);
    void SetDescription(const char* pText);
    void SetValue(int32_t pValue) { mValue = pValue; }
    void SetIconImage(const char* pPath);
    void SetUnique(bool pFlag) { mIsUnique = pFlag; }
    void SetKeyItem(bool pFlag) { mIsKeyItem = pFlag; }
    void SetConsumable(bool pFlag);
    bool IsUnique() const { return mIsUnique; }
    bool IsKeyItem() const { return mIsKeyItem; }
    bool IsConsumable() const { return mIsConsumable; }

    // Kind flags.
    void SetAdamantite();
    bool IsAdamantite() const { return mIsAdamantite; }
    void SetStackable(bool pFlag) { mIsStackable = pFlag; }
    bool IsStackable() const { return mIsStackable; }
    int32_t GetStackSize() const { return mIsStackable ? mStackSize : 1; }
    void SetStackSize(int32_t pSize) { mStackSize = pSize < 1 ? 1 : pSize; }
    void SetUpgradeable(bool pFlag);
    bool IsUpgradeable() const { return mIsUpgradeable; }
    void SetEquipmentFlag(bool pFlag);
    bool IsEquipment() const { return mIsEquipment; }
    void SetEquipSlot(int pKind);
    int GetEquipSlot() const { return mEquipKind; }
    void AddEquippableCharacer(const char* pName);
    bool IsEquippableBy(const char* pName) const;
    BirchLinkedList* GetEquippableList() const { return mAllowedCharacters; }

    // Boosts and bonus.
    void SetHealthBoost(int32_t pValue) { mHealthBoost = pValue; }
    void SetDamageBoost(int32_t pValue) { mDamageBoost = pValue; }
    void SetProtectionBoost(int32_t pValue) { mProtectionBoost = pValue; }
    void SetAccuracyBoost(int32_t pValue) { mAccuracyBoost = pValue; }
    void SetEvasionBoost(int32_t pValue) { mEvasionBoost = pValue; }
    void SetInitiativeBoost(int32_t pValue) { mInitiativeBoost = pValue; }
    int32_t GetHealthBoost() const { return mHealthBoost; }
    int32_t GetDamageBoost() const { return mDamageBoost; }
    int32_t GetProtectionBoost() const { return mProtectionBoost; }
    int32_t GetAccuracyBoost() const { return mAccuracyBoost; }
    int32_t GetEvasionBoost() const { return mEvasionBoost; }
    int32_t GetInitiativeBoost() const { return mInitiativeBoost; }
    // The boost answering a combat modifier code: 9 damage, 10 protection,
    // 11 accuracy, 12 evasion, 13 initiative; 0 for every other code.
    int32_t GetModifier(int pCode) const;
    void SetEquipmentBonus(int pIndex, int32_t pValue) { mEquipBonus.SetValueByFlag(pIndex, pValue); }
    const EquipBonus& GetEquipmentBonus() const { return mEquipBonus; }
    void ApplyBonusesToStructure(EquipBonus& rBonus) const;

    // Charges, cooldown and combat use.
    int32_t GetCharges() const { return mCharges; }
    int32_t GetChargesMax() const { return mChargesMax; }
    int32_t GetCurrentCooldown() const { return mCurrentCooldown; }
    int32_t GetCooldown() const { return mCooldown; }
    void SetCharges(int32_t pCharges);
    void SetMaxCharges(int32_t pMax);
    void SetNeverRechargeFlag(bool pFlag) { mNoRefreshOnRest = pFlag; }
    void SetRechargeEveryBattleFlag(bool pFlag) { mRechargeEveryBattle = pFlag; }
    bool RegeneratesChargesAfterCombat() const { return mRechargeEveryBattle; }
    void SetCooldown(int32_t pTurns) { mCooldown = pTurns; }
    void RegisterAction(AdventureCombatAction* pAction);
    AdventureCombatAction* GetCombatAction() const { return mCombatAction; }
    void RefreshCharges();
    void BeginTurn();
    void ClearCooldown() { mCurrentCooldown = 0; }
    bool IsCooldownReady() const { return mCurrentCooldown <= 0; }
    bool CanBeUsedInCombatRightNow() const;
    void ConsumeCombatAction();

    // --- Gems, upgrades, quality and display lines ---
    // Stat indices shared by the gem and upgrade code: the six boosts, then the
    // eight equipment-bonus values.
    static constexpr int cxStatHealth = 0;
    static constexpr int cxStatDamage = 1;
    static constexpr int cxStatProtection = 2;
    static constexpr int cxStatAccuracy = 3;
    static constexpr int cxStatEvasion = 4;
    static constexpr int cxStatInitiative = 5;
    static constexpr int cxStatFirstBonus = 6;
    static constexpr int cxStatTotal = 14;
    static constexpr int cxUpgradeGrades = 6;
    static constexpr int cxUpgradeNameLen = 32;

    // Gem-cutting costs: row = upgrades the gem already has, column = adamantite grade.
    static bool xBuiltUpgradeCosts;
    static int32_t xUpgradeCost[cxUpgradeCodes][cxUpgradeGrades];
    static char xUpgradeNames[cxUpgradeGrades][cxUpgradeNameLen];
    static void InitGemcutterCosts();

    // Comparison lines shared by every item, rebuilt when the pair of names changes.
    static char* xComparisonItemA;
    static char* xComparisonItemB;
    static char** xComparisonLines;
    static int32_t xComparisonLinesTotal;
    static void ClearComparisonLines();

    void SetGemCap(int pCount);
    int GetGemSlots() const { return mGemSlotCount; }
    AdventureItem* GetGemInSlot(int pSlot) const;
    // Returns the gem that was in the slot, which then belongs to the caller. A
    // slot outside the gem slot count is refused (null, failed flag set).
    AdventureItem* PlaceGemInSlot(int pSlot, AdventureItem* pGem);
    AdventureItem* RemoveGemFromSlot(int pSlot) { return PlaceGemInSlot(pSlot, nullptr); }
    bool DidGemPlacementFail() const { return mGemPlacementFailed; }
    void AddItemToProperties(const AdventureItem* pGem);
    void RemoveItemFromProperties(const AdventureItem* pGem);

    // Values by stat index (see cxStat...), stored (gems included), without the
    // gems in the slots, and the gems' part alone.
    int32_t GetStatValue(int pStat) const;
    int32_t GetStatValueNoGems(int pStat) const;
    int32_t GetStatValueFromGems(int pStat) const;
    int32_t GetHealthBoostNoGems() const { return GetStatValueNoGems(cxStatHealth); }
    int32_t GetDamageBoostNoGems() const { return GetStatValueNoGems(cxStatDamage); }
    int32_t GetProtectionBoostNoGems() const { return GetStatValueNoGems(cxStatProtection); }
    int32_t GetAccuracyBoostNoGems() const { return GetStatValueNoGems(cxStatAccuracy); }
    int32_t GetEvasionBoostNoGems() const { return GetStatValueNoGems(cxStatEvasion); }
    int32_t GetInitiativeBoostNoGems() const { return GetStatValueNoGems(cxStatInitiative); }
    int32_t GetEquipmentBonusNoGems(int pIndex) const;
    int32_t GetHealthBoostFromGems() const { return GetStatValueFromGems(cxStatHealth); }
    int32_t GetDamageBoostFromGems() const { return GetStatValueFromGems(cxStatDamage); }
    int32_t GetProtectionBoostFromGems() const { return GetStatValueFromGems(cxStatProtection); }
    int32_t GetAccuracyBoostFromGems() const { return GetStatValueFromGems(cxStatAccuracy); }
    int32_t GetEvasionBoostFromGems() const { return GetStatValueFromGems(cxStatEvasion); }
    int32_t GetInitiativeBoostFromGems() const { return GetStatValueFromGems(cxStatInitiative); }
    int32_t GetEquipmentBonusFromGems(int pIndex) const;
    // Menu stat codes: 0-5 the boosts, 9 bleed, 10 poison, 11 corrode, 17 blind
    // effect, 18 terrify; every other code 0.
    int32_t GetPropertyByInventoryHeaders(int pCode, bool pWithoutGems) const;
    int32_t GetGemBoostPropertyByInventoryHeaders(int pCode) const;

    // Upgrades: an option list holds sub-lists named by adjective whose first
    // entry is the code in decimal and the rest stat lines ("ATP 2").
    int GetUpgradesTotal() const;
    int8_t GetUpgradeCode(int pSlot) const;
    void ApplyUpgrade(BirchLinkedList* pOptions, int pIndex);
    void ApplyUpgradeByCode(BirchLinkedList* pOptions, int pCode);
    // An option's code text read as a code an upgrade place can keep: a decimal that
    // fits 8 bits and is not the -1 of a free place. False for any other text.
    static bool ReadUpgradeCode(const char* pText, int8_t& rCode);

    void SetOverrideQuality(float pQuality);
    float ComputeQuality() const;

    void ResolvePropertyLines(int pKey);
    int GetPropertyLinesTotal() const { return mPropertyLinesTotal; }
    const char* GetPropertyLine(int pLine) const;
    void ResolveComparisonLines(const AdventureItem* pOther) const;
    void ResolveGemCoordinates(int pSlot, const BirchBitmap* pSheet, float& rLeft, float& rTop, float& rRight,
                               float& rBottom) const;

    // The combatant wearing the item; the equip operations keep it.
    AdventureCombatEntity* GetWearer() const { return rWearer; }
    void SetWearer(AdventureCombatEntity* pWearer) { rWearer = pWearer; }
    AdventureItem* GetHost() const { return rHost; }

    // A copy with a new unique id, no action, no gems, no host and no wearer.
    AdventureItem* Clone() const;

    static void HookToLuaState(lua_State* pLuaState);

private:
    void AddStatValue(int pStat, int64_t pDelta);
    void FreePropertyLines();

    bool mIsAdamantite = false;
    bool mIsStackable = false;
    int32_t mStackSize = 1;
    uint32_t mUniqueItemID = 0;
    char* mName = nullptr;
    char* mDescription = nullptr;
    char* mTopName = nullptr;
    char* mBotName = nullptr;
    bool mOverrideQuality = false;
    float mQualityOverride = 0.0f;
    int32_t mPropertyLinesKey = -1;
    int32_t mPropertyLinesTotal = 0;
    char** mPropertyLines = nullptr;
    char mItemTypeText[cxTypeTextLen] = {0};
    int32_t mValue = 0;
    bool mIsConsumable = false;
    bool mIsUpgradeable = false;
    int8_t mUpgradeCodes[cxUpgradeCodes];
    int32_t mGemSlotCount = 0;
    AdventureItem* mGems[cxGemSlots] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    bool mIsUnique = false;
    bool mIsKeyItem = false;
    bool mIsEquipment = false;
    int32_t mEquipKind = cxKindNone;
    EquipBonus mEquipBonus;
    BirchLinkedList* mAllowedCharacters = nullptr;
    int32_t mHealthBoost = 0;
    int32_t mDamageBoost = 0;
    int32_t mProtectionBoost = 0;
    int32_t mAccuracyBoost = 0;
    int32_t mEvasionBoost = 0;
    int32_t mInitiativeBoost = 0;
    bool mNoRefreshOnRest = false;
    bool mRechargeEveryBattle = false;
    int32_t mCurrentCooldown = 0;
    int32_t mCooldown = 0;
    int32_t mCharges = 0;
    int32_t mChargesMax = 0;
    AdventureCombatAction* mCombatAction = nullptr;
    BirchBitmap* rIcon = nullptr;
    bool mGemPlacementFailed = false;
    AdventureItem* rHost = nullptr;
    AdventureCombatEntity* rWearer = nullptr;
};
