// One combat ability: what it does to its user and targets when executed (damage,
// healing, effects, cures, animation and sounds), and the once-per-tick combat sound queue.
#pragma once
#include "adventure/combat/AdventureCombatActionCategory.h"

#include <cstdint>

struct ACInfoBox;
class AdventureCombatAnimation;
class BirchFont;
class AdventureCombatEntity;
class BirchLinkedList;
struct lua_State;

// One effect an ability applies; the ability's effect list owns it and frees it with free().
struct ActionEffectPack
{
    static constexpr int cxSourceNameLen = 48;
    char mSourceName[cxSourceNameLen];
    int32_t mEffectCode;
    uint8_t mReceiver; // 1: the user itself; anything else: the combatant executed on
    int32_t mStrength;
    int32_t mDuration;
};

// Writes "+Label (value)" or "-Label (value)"; nothing for a zero value.
void CopyModifierToBuffer(char* pBuffer, int pBufferSize, const char* pLabel, int pValue);

class AdventureCombatAction : public AdventureCombatActionCategory
{
public:
    static constexpr int cxTypeCode = 39;
    static constexpr int cxDamageTypes = 13;
    static constexpr int cxTargetCodes = 10;
    static constexpr int cxSoundQueueLen = 80;

    // Target codes: the low four bits of the targeting flag.
    static constexpr int cxTargetNone = 0;
    static constexpr int cxTargetSelf = 1;
    static constexpr int cxTargetOneCompanion = 2;
    static constexpr int cxTargetOneFriendly = 3;
    static constexpr int cxTargetOneEnemy = 4;
    static constexpr int cxTargetAnyoneElse = 5;
    static constexpr int cxTargetAnyone = 6;
    static constexpr int cxTargetYourParty = 7;
    static constexpr int cxTargetAllEnemies = 8;
    static constexpr int cxTargetEveryone = 9;

    static const char* const xTargetDescriptions[cxTargetCodes];

    // The combat sound queued during the tick; the priority is -1 when none is queued.
    static char xSoundEffectQueue[cxSoundQueueLen];
    static int xSoundEffectPriority;

    AdventureCombatAction();
    ~AdventureCombatAction() override;

    // An ability is also a category entry.
    bool IsOfType(int pCode) override;

    // --- Setters ---
    void SetFreeAction(bool pFlag) { mIsFreeAction = pFlag; }
    void SetToggleAction(bool pFlag) { mIsToggleAction = pFlag; }
    void SetDumbAIPriority(int32_t pPriority) { mAIPriority = pPriority < 0 ? 0 : pPriority; }
    void SetTargettingFlag(uint8_t pFlag) { mTargettingFlag = pFlag; }
    void SetComboPointGeneration(int32_t pPoints) { mComboGeneration = pPoints < 0 ? 0 : pPoints; }
    void SetComboPointRequirement(int32_t pPoints) { mComboRequirement = pPoints < 0 ? 0 : pPoints; }
    void SetCategoryCooldown(int32_t pTurns) { mCategoryCooldown = pTurns; }
    void SetProtectionBypass(int32_t pValue) { mProtectionBypass = pValue; }
    void SetSpeedModifier(int32_t pValue) { mSpeedModifier = pValue; }
    void SetTargetHealing(int32_t pValue);
    void SetTargetHealingPercent(int32_t pValue);
    void SetSelfHealing(int32_t pValue);
    void SetSelfHealingPercent(int32_t pValue);
    void SetAbsorption(int32_t pValue) { mAbsorption = pValue; }
    void SetChangeStateFlag(const char* pState);
    void SetNeverCriticalFlag(bool pFlag) { mNeverCrits = pFlag; }
    void SetNeverMissFlag(bool pFlag) { mNeverMisses = pFlag; }
    void SetDevastateFlag(bool pFlag) { mDevastates = pFlag; }
    void SetDamageScatterFlag(bool pNoScatter) { mNoScatter = pNoScatter; }
    void SetDamageAmount(int pType, float pAmount);
    void SetDamageBonusFromTargets(float pBonus) { mDamageBonusFromTargets = pBonus; }
    void SetGainDurationOnNonself(bool pFlag) { mGainDurationOnNonself = pFlag; }
    void SetBleedRemovalSelf(bool pFlag) { mCureBleedSelf = pFlag; }
    void SetBleedRemovalTarget(bool pFlag) { mCureBleedTarget = pFlag; }
    void SetBlindRemovalSelf(bool pFlag) { mCureBlindSelf = pFlag; }
    void SetBlindRemovalTarget(bool pFlag) { mCureBlindTarget = pFlag; }
    void SetCorrodeRemovalSelf(bool pFlag) { mCureCorrodeSelf = pFlag; }
    void SetCorrodeRemovalTarget(bool pFlag) { mCureCorrodeTarget = pFlag; }
    void SetPoisonRemovalSelf(bool pFlag) { mCurePoisonSelf = pFlag; }
    void SetPoisonRemovalTarget(bool pFlag) { mCurePoisonTarget = pFlag; }
    void SetTerrifyRemovalSelf(bool pFlag) { mCureTerrifySelf = pFlag; }
    void SetTerrifyRemovalTarget(bool pFlag) { mCureTerrifyTarget = pFlag; }
    void SetSoundEffectImpact(const char* pName);
    void SetSoundEffectCrit(const char* pName);
    void SetSoundEffectMiss(const char* pName);
    void SetSoundEffectSelfHeal(const char* pName);

    // --- Getters ---
    bool IsFreeAction() const { return mIsFreeAction; }
    bool IsToggleAction() const { return mIsToggleAction; }
    int32_t GetDumbAIPriority() const { return mAIPriority; }
    uint8_t GetTargettingFlag() const { return mTargettingFlag; }
    int32_t GetCategoryCooldown() const { return mCategoryCooldown; }
    const char* GetStateChangeFlag() const { return mStateChangeName; }
    int32_t GetSpeedModifier() const { return mSpeedModifier; }
    int32_t GetComboPointGeneration() const { return mComboGeneration; }
    int32_t GetComboPointRequirement() const { return mComboRequirement; }
    AdventureCombatAnimation* GetAnimation() const { return mAnimation; }
    const char* GetTargetString() const;
    int32_t GetProtectionBypass() const { return mProtectionBypass; }
    int32_t GetTargetHealing() const { return mTargetHealing; }
    int32_t GetTargetHealingPercent() const { return mTargetHealingPercent; }
    int32_t GetSelfHealing() const { return mSelfHealing; }
    int32_t GetSelfHealingPercent() const { return mSelfHealingPercent; }
    int32_t GetAbsorption() const { return mAbsorption; }
    bool IsNeverCritical() const { return mNeverCrits; }
    bool IsNeverMiss() const { return mNeverMisses; }
    bool IsDevastating() const { return mDevastates; }
    bool IsNoScatter() const { return mNoScatter; }
    float GetDamageAmount(int pType) const;
    float GetDamageBonusFromTargets() const { return mDamageBonusFromTargets; }
    int32_t GetTargetCount() const { return mTargetCount; }
    bool IsGainingDurationOnNonself() const { return mGainDurationOnNonself; }
    bool IsBlindRemovalSelf() const { return mCureBlindSelf; }
    bool IsBlindRemovalTarget() const { return mCureBlindTarget; }
    bool IsTerrifyRemovalSelf() const { return mCureTerrifySelf; }
    bool IsTerrifyRemovalTarget() const { return mCureTerrifyTarget; }
    BirchLinkedList* GetEffectList() const { return mEffectList; }
    const char* GetSoundEffectImpact() const { return mSoundImpact; }
    const char* GetSoundEffectCrit() const { return mSoundCrit; }
    const char* GetSoundEffectMiss() const { return mSoundMiss; }
    const char* GetSoundEffectSelfHeal() const { return mSoundSelfHeal; }

    // --- Effects and animation ---
    // Refused for a code outside 1..27 or a duration of 0.
    void AddEffect(int pCode, int pReceiver, int pStrength, int pDuration);
    void AttachAnimation(int pFrameCount, int pTicksPerFrame);

    // --- Execution ---
    // The candidate list is the combat screen's target list; the slot picks the
    // candidate for the single-target codes.
    void Execute(AdventureCombatEntity* pUser, BirchLinkedList* pCandidates, int pSlot);
    void ExecuteOn(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget);
    int32_t ComputeDamage(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget, int pTargetCount, bool pScatterAllowed);
    // True when healing its targets, and drawing out the effects it clears, is all that
    // using it does: no effects laid on, nothing for the user, no state change and no
    // combo points.
    bool OnlyHealsTargets() const;
    void ApplyEffectTo(AdventureCombatEntity* pUser, const ActionEffectPack* pEffect, AdventureCombatEntity* pReceiver);

    // --- Combat sound queue ---
    // "Critical", "Impact", "Healing" or "Miss": queues this ability's sound of that
    // kind when it outranks what the tick has queued so far.
    // ---- Combat drawing ----
    // The target tooltip for this ability used on a target; the caller frees it with
    // free(). Always initialised; without a combatant or font it holds no lines.
    ACInfoBox* ConstructInfoBox(float pX, float pY, AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget, int pTargetCount,
                                BirchFont* pFont);
    // ---- End of combat drawing ----

    void EnqueueSoundEffect(const char* pKind);
    // End of every logic tick: plays the queued sound and empties the queue.
    static void HandleCombatActionSounds();

    static void HookToLuaState(lua_State* pLuaState);

private:
    // The damage spread of one roll: three draws are taken even when no spread applies.
    float RollSpreadFactor(bool pScatterAllowed) const;
    void ApplyDamageOverTime(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget, int pEffectBase);
    void ApplyEffectList(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget);
    void ApplyTargetHealing(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget, int pAmount);

    bool mIsFreeAction = false;
    bool mIsToggleAction = false;
    int32_t mAIPriority = 100;
    uint8_t mTargettingFlag = 0;
    int32_t mComboGeneration = 0;
    int32_t mComboRequirement = 0;
    int32_t mCategoryCooldown = 0;
    int32_t mProtectionBypass = 0;
    int32_t mSpeedModifier = 0;
    int32_t mTargetHealing = 0;
    int32_t mTargetHealingPercent = 0;
    int32_t mSelfHealing = 0;
    int32_t mSelfHealingPercent = 0;
    int32_t mAbsorption = 0;
    char* mStateChangeName = nullptr;
    bool mNeverCrits = false;
    bool mNeverMisses = false;
    bool mDevastates = false;
    bool mNoScatter = false;
    float mDamageAmounts[cxDamageTypes] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    int32_t mTargetCount = 0;
    float mDamageBonusFromTargets = 0.0f;
    bool mCureBleedSelf = false;
    bool mCureBleedTarget = false;
    bool mCureBlindSelf = false;
    bool mCureBlindTarget = false;
    bool mCureCorrodeSelf = false;
    bool mCureCorrodeTarget = false;
    bool mCurePoisonSelf = false;
    bool mCurePoisonTarget = false;
    bool mCureTerrifySelf = false;
    bool mCureTerrifyTarget = false;
    bool mGainDurationOnNonself = false;
    BirchLinkedList* mEffectList = nullptr;
    AdventureCombatAnimation* mAnimation = nullptr;
    char* mSoundImpact = nullptr;
    char* mSoundCrit = nullptr;
    char* mSoundMiss = nullptr;
    char* mSoundSelfHeal = nullptr;
};
