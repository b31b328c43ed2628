// One combatant of the adventure mode, party character or enemy: identity,
// health, six equipment slots, derived figures, effects, experience and growth,
// the ability list, and the drops and defeat tags an enemy hands to the ending.
#pragma once
#include "adventure/inventory/EquipBonus.h"
#include "core/base/RootObject.h"
#include "core/math/TwoDimensionReal.h"

#include <cstdint>

class AdventureCombatAction;
class AdventureCombatActionCategory;
class AdventureItem;
class BirchAutoBuffer;
class BirchBitmap;
class BirchLinkedList;
class DataList;
class VirtualFile;
class BirchFont;
struct CombatFormFigures;
struct StatusIconPack;
struct lua_State;

// One applied effect; the effect list owns it and frees it with free().
struct CombatEffectPack
{
    static constexpr int cxSourceNameLen = 48;
    char mSourceName[cxSourceNameLen];
    int32_t mCode;
    int32_t mStrength;
    int32_t mDuration; // turns left; -1 never expires
};

// One possible enemy drop; the drop list owns it and frees it with free().
struct CombatDropPack
{
    static constexpr int cxItemNameLen = 80;
    int32_t mLow;
    int32_t mHigh;
    char mItemName[cxItemNameLen];
};

// One equipment slot of a save record: the item's name, unique id and charges,
// or "NULL" alone for an empty slot.
void WriteItemName(BirchAutoBuffer* pBuffer, const AdventureItem* pItem);
// Replaces the slot's item with the saved one, made by the item-list script.
void HandleItemInSlot(VirtualFile* pFile, AdventureItem*& rSlot);

// current = base + gain x level; true when the whole part of current rose.
bool RecomputeStat(float pBase, float pGain, int pLevel, float& rCurrent);

class AdventureCombatEntity : public RootObject
{
public:
    static constexpr int cxTypeCode = 36;
    static constexpr int cxEquipSlots = 6;
    static constexpr int cxGearSlots = 4;
    static constexpr int cxDamageTypes = 13;
    static constexpr int cxModifierCodes = 28;
    static constexpr int cxRenderPoints = 11;
    static constexpr int cxVendorSprites = 4;
    static constexpr int cxMaxLevel = 14;
    static constexpr int cxComboPointsMax = 12;
    static constexpr int cxProtectionCap = 90;

    // Equipment slots.
    static constexpr int cxSlotWeapon = 0;
    static constexpr int cxSlotArmor = 1;
    static constexpr int cxSlotAccessoryA = 2;
    static constexpr int cxSlotAccessoryB = 3;
    static constexpr int cxSlotItemA = 4;
    static constexpr int cxSlotItemB = 5;

    // Modifier codes with rules of their own.
    static constexpr int cxCodeTerrify = 1;
    static constexpr int cxCodePoison = 2;
    static constexpr int cxCodeBleed = 3;
    static constexpr int cxCodeCorrode = 4;
    static constexpr int cxCodeBlind = 5;
    static constexpr int cxCodeStun = 6;
    static constexpr int cxCodeSpeed = 7;
    static constexpr int cxCodeAttackPercent = 8;
    static constexpr int cxCodeAttack = 9;
    static constexpr int cxCodeProtection = 10;
    static constexpr int cxCodeAccuracy = 11;
    static constexpr int cxCodeEvade = 12;
    static constexpr int cxCodeInitiative = 13;
    static constexpr int cxCodeFirstResistance = 14;

    // Damage types with effect codes they scale.
    static constexpr int cxDamageBleeding = 8;
    static constexpr int cxDamageBlinding = 9;
    static constexpr int cxDamagePoisoning = 10;
    static constexpr int cxDamageCorroding = 11;

    // Shared tables: effect abbreviations by code, effect names for codes 1..6
    // (index 0 unused), damage-type names.
    static const char* const xEffectAbbrevs[cxModifierCodes];
    // What each code does in the player's words, for the screens that list effects.
    static const char* const xEffectWords[cxModifierCodes];
    static const char* const xEffectNames[7];
    static const char* const xDamageTypeNames[cxDamageTypes];

    // The AI script's answer, the item-image script's answer, and the marker that
    // stands for no image among drop images.
    static char* xUseAction;
    static char* xUseTarget;
    static char* xLastItemImagePath;
    static int xDummyPtr;
    // Experience needed from level i to level i + 1; set by scripts.
    static int32_t xExperienceTable[cxMaxLevel];

    AdventureCombatEntity();
    ~AdventureCombatEntity() override;

    // --- Identity and state ---
    const char* GetName() const { return mName; }
    const char* GetDisplayName() const { return mDisplayName ? mDisplayName : mName; }
    const char* GetForm() const { return mFormName; }
    const char* GetAbilityPath() const { return mAbilityPath; }
    const char* GetAIPath() const { return mAIPath; }
    const char* GetSkillbookResolvePath() const { return mSkillbookResolvePath; }
    const char* GetInternalState() const { return mInternalState; }
    void SetName(const char* pName);
    void SetDisplayName(const char* pName);
    void SetFormName(const char* pName);
    void SetAbilityPath(const char* pPath);
    void SetSkillbookResolverPath(const char* pPath);
    void SetAIOverride(const char* pPath);
    void SetInternalStateName(const char* pName);
    void ModifyInternalState(const char* pName);
    DataList* GetDataList() const { return mDataList; }

    bool IsPassingTurn() const { return mIsPassingTurn; }
    bool BenefitsFromCatalysts() const { return mBenefitsFromCatalysts; }
    bool CanTransform() const { return mCanTransform; }
    bool GetTurnStartFlag() const { return mTurnStarted; }
    bool GetActionFlag() const { return mHasActed; }
    bool GetNoXPFlag() const { return mGainsNoXP; }
    bool IsEnemy() const { return mIsEnemy; }
    bool AreStatsFinalized() const { return mStatsFinalized; }
    void SetCatalystFlag(bool pFlag) { mBenefitsFromCatalysts = pFlag; }
    void SetTransformationFlag(bool pFlag) { mCanTransform = pFlag; }
    void SetNoXPFlag(bool pFlag) { mGainsNoXP = pFlag; }
    void FlagAsEnemy() { mIsEnemy = true; }
    void SetTurnStartFlag(bool pFlag) { mTurnStarted = pFlag; }
    void SetActionFlag(bool pFlag) { mHasActed = pFlag; }

    int32_t GetPriority() const { return mPriority; }
    int32_t GetRolledSpeed() const { return mRolledSpeed; }
    int32_t GetThreat() const { return mThreat; }
    int32_t GetPlatinaDrop() const { return mPlatinaDrop; }
    void SetPriority(int32_t pPriority) { mPriority = pPriority; }
    void SetPlatinaDrop(int32_t pAmount) { mPlatinaDrop = pAmount < 0 ? 0 : pAmount; }

    // --- Health ---
    int32_t GetHealth() const { return mHealth; }
    int32_t GetHealthMax() const { return mHealthMax; }
    int32_t GetRequestedHealthMax() const { return mRequestedHealthMax; }
    int32_t GetEquipmentHealthBoost() const { return mEquipmentHealthBoost; }
    int32_t GetDisplayHealthFrom() const { return mDisplayHealthFrom; }
    int32_t GetDisplayHealthTo() const { return mDisplayHealthTo; }
    int32_t GetHealthDisplayTimer() const { return mHealthDisplayTimer; }
    bool CanAct() const { return mHealth > 0; }
    bool IsDefeated() const { return mHealth <= 0; }
    void SetHealth(int32_t pValue);
    void SetHealthPercent(float pFraction);
    void Restore() { mHealth = mHealthMax; }
    void Update();
    void FinishTimers() { mHealthDisplayTimer = 30; }

    // --- Combat statistics ---
    int32_t GetDamage() const { return mDamage; }
    int32_t GetSpeed() const { return mSpeed; }
    int32_t GetBaseProtection() const { return mProtection; }
    int32_t GetBaseAccuracy() const { return mBaseAccuracy; }
    int32_t GetBaseEvade() const { return mBaseEvade; }
    int32_t GetBaseInitiative() const { return mBaseInitiative; }
    int32_t GetAccuracyGrowthTerm() const { return mAccuracyGrowthTerm; }
    int32_t GetEvadeGrowthTerm() const { return mEvadeGrowthTerm; }
    int32_t GetComboPoints() const { return mComboPoints; }
    int32_t GetStunAccumulated() const { return mStunAccumulated; }
    int32_t GetStunThreshold() const { return mStunThreshold; }
    int32_t GetStunDecrement() const { return mStunDecrement; }
    bool IsStunned() const { return mIsStunned; }
    float GetDamageFactor(int pType) const;
    int32_t GetBleedDamageBonus() const { return mEquipBonusTotal.mValues[EquipBonus::cxBleed]; }
    const EquipBonus& GetEquipmentBonusTotal() const { return mEquipBonusTotal; }
    void SetProtection(int32_t pValue) { mProtection = pValue; }
    void SetResistance(int pType, float pValue);
    void SetStunThreshold(int32_t pValue) { mStunThreshold = pValue; }
    void SetStunDecrement(int32_t pValue) { mStunDecrement = pValue; }
    void SetBaseIni(int32_t pValue) { mBaseInitiative = pValue; }
    void SetBaseEvd(int32_t pValue) { mBaseEvade = pValue; }
    void SetBaseAcc(int32_t pValue) { mBaseAccuracy = pValue; }
    void SetComboPoints(int32_t pPoints);

    // Derived figures.
    int32_t GetBaseSpeed() const;
    int32_t GetProtection() const;
    int32_t GetDamageAverage() const;
    int32_t GetAccuracyBonus() const;
    int32_t GetDodgeBonus() const;
    // The equipment screen's stat columns: 0 health max, 1 damage average,
    // 2 protection, 3 accuracy, 4 dodge, 5 base speed. With pBaseValues the
    // figures leave out gear and effects.
    int32_t GetPropertyByInventoryHeaders(int pColumn, bool pBaseValues) const;
    // The same columns, and the share of a damage type taken, as they would read in a
    // form whose figures take the place of the script's own; gear, catalysts, growth
    // and effects stay.
    int32_t GetPropertyInForm(int pColumn, const CombatFormFigures& pForm) const;
    float GetResistanceInForm(int pType, const CombatFormFigures& pForm) const;

    // --- Equipment ---
    void EquipWeapon(AdventureItem* pItem) { EquipToSlot(cxSlotWeapon, pItem); }
    void EquipArmor(AdventureItem* pItem) { EquipToSlot(cxSlotArmor, pItem); }
    void EquipAccessoryA(AdventureItem* pItem) { EquipToSlot(cxSlotAccessoryA, pItem); }
    void EquipAccessoryB(AdventureItem* pItem) { EquipToSlot(cxSlotAccessoryB, pItem); }
    void EquipItemA(AdventureItem* pItem) { EquipToSlot(cxSlotItemA, pItem); }
    void EquipItemB(AdventureItem* pItem) { EquipToSlot(cxSlotItemB, pItem); }
    // The one equip procedure; checks neither kind nor wearer and does not take
    // the new item out of the inventory.
    void EquipToSlot(int pSlot, AdventureItem* pItem);
    void RecomputeEquipmentBonuses();
    bool ReplaceEquipment(AdventureItem* pOldItem, AdventureItem* pNewItem);
    AdventureItem* GetEquipmentBySlot(int pSlot) const;
    int GetSlotOfEquipment(const AdventureItem* pItem) const;
    AdventureItem* GetWeapon() const { return mEquipment[cxSlotWeapon]; }
    AdventureItem* GetArmor() const { return mEquipment[cxSlotArmor]; }
    AdventureItem* GetAccessoryA() const { return mEquipment[cxSlotAccessoryA]; }
    AdventureItem* GetAccessoryB() const { return mEquipment[cxSlotAccessoryB]; }
    AdventureItem* GetItemA() const { return mEquipment[cxSlotItemA]; }
    AdventureItem* GetItemB() const { return mEquipment[cxSlotItemB]; }

    // --- Effects ---
    void ApplyEffect(const char* pSourceName, int pCode, int pStrength, int pDuration);
    int32_t ComputeTotalModifier(int pCode) const;
    // A strength of damage over time or blind after the holder's multiplier for it.
    int32_t ScaleByMultiplier(int pCode, int32_t pStrength) const;
    float GetResistanceTo(int pType) const;
    bool IsEffectPresent(const char* pName) const;
    void ClearEffectsOfType(int pCode);
    void ClearEffectsByName(const char* pName);
    BirchLinkedList* GetEffectList() const { return mEffectList; }
    // The turns of its holder an effect of this code and count still reaches; -1 for one
    // that never wears off. Every place that shows an effect's turns counts them so.
    static int CountTurnsStillToCome(int pCode, int pDuration, bool pHolderActing);
    // True while this combatant's own turn is under way on the combat screen.
    bool IsTakingItsTurn() const;
    static BirchBitmap* GetImageFromType(int pCode, const StatusIconPack& pPack);
    // ---- Combat drawing ----
    // The status block under an enemy's portrait: x its centre, y its top. Nothing
    // without a font or while the icon set is incomplete.
    void RenderStatOverlay(float pX, float pY, BirchFont* pFont, const StatusIconPack& pPack) const;
    // The health share the bar shows now (0 with no maximum) and the number it reads.
    float ComputeShownHealth() const;
    // The health number the plate shows, slid in whole points from the old value to the new.
    int32_t ComputeShownHealthNumber() const;
    // ---- End of combat drawing ----

    // --- Experience and growth ---
    static void SetLevelXP(int pIndex, int32_t pValue);
    static int32_t ComputeXPNeededForLevel(int pLevel);
    static int ComputeLevelFromXP(int32_t pExperience);
    int32_t GetLevel() const { return mLevel; }
    int32_t GetXP() const { return mExperience; }
    int32_t GetXPOfNextLevel() const;
    void GainXP(int32_t pAmount);
    void SetHealthMax(int32_t pValue);
    void SetDamageAverage(int32_t pValue);
    void SetBaseSpeed(int32_t pValue);
    void SetVitality(float pBase, float pGain);
    void SetOffense(float pBase, float pGain);
    void SetDeftness(float pBase, float pGain);
    void FinalizeStats();
    void UnfinalizeStats() { mStatsFinalized = false; }
    void RecomputeLevel();

    // --- Ability list ---
    BirchLinkedList* GetActionList() const { return mActionList; }
    void RegisterAction(AdventureCombatActionCategory* pEntry);
    // False on success; true on failure (the ability is then deleted unless an
    // argument was missing).
    bool RegisterActionToSublist(const char* pCategoryName, AdventureCombatActionCategory* pAbility);
    bool HasAbility(const char* pName) const;
    AdventureCombatActionCategory* FindAction(const char* pName) const;
    void PushAction(const char* pName);
    void RemoveAction(BirchLinkedList* pList, const char* pName);
    void WipeActions();
    int32_t GetMemoryCursor() const { return mMemoryCursor; }
    void SetMemoryCursor(int32_t pCell) { mMemoryCursor = pCell; }
    int32_t GetMemoryCursorSublist(AdventureCombatActionCategory* pCategory) const;
    void SetMemoryCursorSublist(int32_t pCell, BirchLinkedList* pSublist);

    // --- Drops and defeat tags (read by the combat ending) ---
    void RegisterDrop(int32_t pLow, int32_t pHigh, const char* pItemName);
    BirchLinkedList* GetDropList() const { return mDropList; }
    void RegisterDefeatTag(const char* pTag);
    void AppendDefeatTagsToList(BirchLinkedList* pList);
    BirchLinkedList* GetDefeatTagList() const { return mDefeatTags; }

    // --- Images and render points ---
    BirchBitmap* GetTurnPortrait() const { return rTurnPortrait; }
    BirchBitmap* GetCardPortrait() const { return rCardPortrait; }
    BirchBitmap* GetFieldPortrait() const { return rFieldPortrait; }
    BirchBitmap* GetCountermask() const { return rCountermask; }
    BirchBitmap* GetFaceImg() const { return rFaceTableImg; }
    void GetFaceDim(TwoDimensionReal& rDim) const { rDim = mFaceTableDim; }
    BirchBitmap* GetVendorSprite(int pIndex) const;
    void SetTurnPortrait(const char* pPath);
    void SetCardPortrait(const char* pPath);
    void SetFieldPortrait(const char* pPath);
    void SetCountermask(const char* pPath);
    void SetVendorSprite(const char* pPath, int pIndex);
    void SetCharacterFaceTableImg(const char* pPath);
    void SetCharacterFaceTableDim(float pLft, float pTop, float pRgt, float pBot);
    void SetRenderPoint(int pSlot, float pX, float pY);
    void GetUIRenderPosition(int pSlot, float& rX, float& rY) const;

    // --- Save record (the party block keeps one per roster character) ---
    void WriteToBuffer(BirchAutoBuffer* pBuffer);
    // Reads the record after its name; the creation script has already run.
    void ReadFromFile(VirtualFile* pFile);
    // Steps over the record of a character that is not in the roster.
    static void SkipEntityData(VirtualFile* pFile);
    // Walks a record after its name without running any script; false (with a
    // message) when its ability count is negative or more than the bytes left hold.
    static bool CheckRecord(VirtualFile* pFile);
    // Wearer references, bonus total and health boost follow the worn items again.
    void RefreshEquipment();

    static void HookToLuaState(lua_State* pLuaState);

    // ---- Turns, hit test, stun, threat and enemy AI ----
    // Reasons the AI script is run with.
    static constexpr int cxAIReasonCombatBegins = 0;
    static constexpr int cxAIReasonRoundBegins = 1;
    static constexpr int cxAIReasonAct = 3;
    // Hit test results.
    static constexpr int cxHitResultHit = 0;
    static constexpr int cxHitResultMiss = 1;
    static constexpr int cxHitResultCritical = 2;

    void BeginCombat();
    void BeginRound();
    void RollSpeed(bool pInitiative);
    void RunTurnBegin();
    int ComputeStunResist() const;
    // Asked of the target: 0 hit, 1 miss, 2 critical.
    int DoesAbilityHit(AdventureCombatEntity* pAttacker, AdventureCombatAction* pAbility);
    int ComputeThreat() const;
    static int SelectTargetByThreat(BirchLinkedList* pList);
    void RunDumbAI();
    void RunSmartAI();
    // Rolls once and appends every drop the roll falls in: the item's name (owned
    // by the list) and its image, or &xDummyPtr when it has none.
    void AppendDropsToList(BirchLinkedList* pNames, BirchLinkedList* pImages);
    int32_t GetStunLevel() const { return mStunLevel; }
    int32_t GetStunRecoveryCountdown() const { return mStunRecoveryCountdown; }
    void SetStunned(bool pFlag) { mIsStunned = pFlag; }
    void SetStunAccumulated(int32_t pValue) { mStunAccumulated = pValue; }
    void SetStunLevel(int32_t pValue) { mStunLevel = pValue; }

private:
    // The derived figures worked from a given stored figure: the ones above pass their own.
    int32_t SpeedFrom(int32_t pSpeed) const;
    int32_t ProtectionFrom(int32_t pProtection) const;
    int32_t DamageAverageFrom(int32_t pDamage) const;
    float ResistanceFrom(int pType, float pMultiplier) const;
    // The stored speed of a script speed with the growth of the character's deftness.
    int32_t SpeedWithDeftness(int32_t pBaseSpeed) const;

    // Runs the AI script with this combatant active; reasons 0 and 1 only for a
    // script, not for the built-in weighted AI.
    void RunAIScript(int pReason);
    bool HasScriptedAI() const;
    static BirchBitmap* LookUpImage(const char* pPath);

    // Identity and scripts.
    char* mName = nullptr;
    char* mDisplayName = nullptr;
    char* mFormName = nullptr;
    char* mAbilityPath = nullptr;
    char* mSkillbookResolvePath = nullptr;
    char* mAIPath = nullptr;
    char* mInternalState = nullptr;
    DataList* mDataList = nullptr;

    // Flags.
    bool mIsPassingTurn = false;
    bool mBenefitsFromCatalysts = false;
    bool mStatsFinalized = false;
    bool mCanTransform = false;
    bool mTurnStarted = false;
    bool mHasActed = false;
    bool mIsEnemy = false;
    bool mGainsNoXP = false;

    // Turn order, experience and rewards.
    int32_t mPriority = 0;
    int32_t mRolledSpeed = 0;
    int32_t mLevel = 0;
    int32_t mExperience = 0;
    int32_t mPlatinaDrop = 0;
    int32_t mThreat = 100;
    BirchLinkedList* mDropList = nullptr;
    BirchLinkedList* mDefeatTags = nullptr;

    // Health.
    int32_t mHealth = 1;
    int32_t mHealthMax = 1;
    int32_t mRequestedHealthMax = 1;
    int32_t mEquipmentHealthBoost = 0;
    int32_t mDisplayHealthFrom = 1;
    int32_t mDisplayHealthTo = 1;
    int32_t mHealthDisplayTimer = 30;

    // Combat statistics.
    int32_t mDamage = 2;
    int32_t mSpeed = 0;
    int32_t mProtection = 0;
    int32_t mBaseAccuracy = 0;
    int32_t mBaseEvade = 0;
    int32_t mBaseInitiative = 0;
    int32_t mAccuracyGrowthTerm = 0;
    int32_t mEvadeGrowthTerm = 0;
    int32_t mComboPoints = 0;
    float mDamageMultipliers[cxDamageTypes];
    EquipBonus mEquipBonusTotal;
    bool mIsStunned = false;
    int32_t mStunAccumulated = 0;
    int32_t mStunLevel = 0;
    int32_t mStunThreshold = 100;
    int32_t mStunDecrement = 10;
    int32_t mStunRecoveryCountdown = 0;

    // Growth inputs.
    int32_t mBaseHealth = 1;
    int32_t mBaseDamage = 2;
    int32_t mBaseSpeed = 0;
    float mVitalityBase = 1.0f;
    float mVitalityCurrent = 1.0f;
    float mVitalityGain = 1.0f;
    float mOffenseBase = 0.0f;
    float mOffenseCurrent = 0.0f;
    float mOffenseGain = 0.0f;
    float mDeftnessBase = 0.0f;
    float mDeftnessCurrent = 0.0f;
    float mDeftnessGain = 0.0f;

    // Equipment, abilities, effects.
    AdventureItem* mEquipment[cxEquipSlots] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    BirchLinkedList* mActionList = nullptr;
    BirchLinkedList* mEffectList = nullptr;
    int32_t mMemoryCursor = 0;

    // Images, none owned.
    BirchBitmap* rTurnPortrait = nullptr;
    BirchBitmap* rCardPortrait = nullptr;
    BirchBitmap* rFieldPortrait = nullptr;
    BirchBitmap* rCountermask = nullptr;
    BirchBitmap* rFaceTableImg = nullptr;
    TwoDimensionReal mFaceTableDim;
    BirchBitmap* rVendorSprites[cxVendorSprites] = {nullptr, nullptr, nullptr, nullptr};
    float mRenderPoints[cxRenderPoints][2];
};
