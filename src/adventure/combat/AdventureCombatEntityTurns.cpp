// What a combatant does at the fixed points of a combat: the combat and round
// begins, the speed roll, its own turn begin (cooldowns, damage over time,
// durations, stun), the hit test when an ability is aimed at it, and its drops.
#include "adventure/combat/AdventureCombatEntity.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"

#include <cstdlib>
#include <initializer_list>
#include <strings.h>

namespace {

// The callers in this file pass kind 2 for the speed roll, 3 for evasion and 4 for accuracy. With
// no inventory the bonus is 0, so their sums go on unchanged.
int CatalystBonus(int pKind)
{
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    return rInventory ? rInventory->ComputeCatalystBonus(pKind) : 0;
}

// Unstunned turns that must pass after the latest stun before the raised resist falls back to the
// base threshold; a new stun restarts the count.
constexpr int cxStunRecoveryTurns = 3;

} // namespace

// False for a null path and for "DUMB AI" in either letter case. BeginCombat and BeginRound ask
// this first, because RunAIScript itself rejects only a null path and would run the "DUMB AI" text
// as a script.
bool AdventureCombatEntity::HasScriptedAI() const
{
    return mAIPath && strcasecmp(mAIPath, "DUMB AI") != 0;
}

void AdventureCombatEntity::RunAIScript(int pReason)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua || !mAIPath) return;
    rLua->PushExecPop(this, mAIPath, 1, "N", static_cast<double>(pReason));
}

void AdventureCombatEntity::BeginCombat()
{
    mComboPoints = 0;
    FinishTimers();
    mEffectList->ClearList();
    for (BirchLinkedListEntry* rEntry = mActionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<AdventureCombatActionCategory*>(rEntry->rData)->SetCooldownRemaining(0);
    }
    if (mEquipment[cxSlotItemA]) mEquipment[cxSlotItemA]->ClearCooldown();
    if (mEquipment[cxSlotItemB]) mEquipment[cxSlotItemB]->ClearCooldown();
    mStunAccumulated = 0;
    mStunLevel = 0;
    mStunRecoveryCountdown = 0;
    // Runs last, so the script finds combo points, effects, cooldowns and stun already reset, and
    // nothing it sets up here is wiped by the steps above.
    if (HasScriptedAI()) RunAIScript(cxAIReasonCombatBegins);
}

void AdventureCombatEntity::BeginRound()
{
    if (HasScriptedAI()) RunAIScript(cxAIReasonRoundBegins);
}

void AdventureCombatEntity::RollSpeed(bool pInitiative)
{
    // Script figures at the int limits: the roll is summed wide and cut into range.
    int64_t tRolled = static_cast<int64_t>(GetBaseSpeed()) + (rand() % 5) + mBaseInitiative;
    // The random part spans only 0 to 4, so 100 puts the side with initiative ahead unless the
    // other figures differ by about that much.
    if (pInitiative) tRolled += 100;
    if (mBenefitsFromCatalysts) tRolled += CatalystBonus(2);
    // The gear's initiative counts a second time here, on top of the base speed.
    tRolled += static_cast<int64_t>(ComputeTotalModifier(cxCodeSpeed)) + ComputeTotalModifier(cxCodeInitiative);
    mRolledSpeed = script_numbers::ClampToInt32(tRolled);
}

// The order matters: cooldowns, then damage over time, then durations, then stun. A combatant
// brought below 1 health leaves early, unstunned and with its effects cleared.
void AdventureCombatEntity::RunTurnBegin()
{
    mIsStunned = false;
    mTurnStarted = true;

    for (BirchLinkedListEntry* rEntry = mActionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatActionCategory* rEntryAction = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        if (rEntryAction->GetCooldownRemaining() > 0) rEntryAction->SetCooldownRemaining(rEntryAction->GetCooldownRemaining() - 1);
    }
    if (mEquipment[cxSlotItemA]) mEquipment[cxSlotItemA]->BeginTurn();
    if (mEquipment[cxSlotItemB]) mEquipment[cxSlotItemB]->BeginTurn();

    // The three totals are read before durations drop below, so an effect on its last turn is
    // still on the list when they are computed.
    const int32_t tBleed = ComputeTotalModifier(cxCodeBleed);
    const int32_t tPoison = ComputeTotalModifier(cxCodePoison);
    const int32_t tCorrode = ComputeTotalModifier(cxCodeCorrode);
    // One sum and one SetHealth call for all three kinds; the numbers shown afterwards are
    // separate for each kind and appear only for positive amounts.
    SetHealth(script_numbers::ClampToInt32(static_cast<int64_t>(mHealth) - tBleed - tPoison - tCorrode));
    AdventureCombatUI* rUI = AdventureCombatUI::Fetch();
    if (rUI) {
        for (const int32_t tAmount : {tBleed, tPoison, tCorrode}) {
            if (tAmount > 0) rUI->SpawnDamageNumbers(this, tAmount, 0, "Combat|Impact_Debuff");
        }
    }
    if (mHealth < 1) {
        mEffectList->ClearList();
        return;
    }

    CombatEffectPack* rEffect = static_cast<CombatEffectPack*>(mEffectList->SetToHeadAndReturn());
    while (rEffect) {
        // A duration of -1 does not run out. Others lose one turn here: 2 becomes 1 and stays, 1
        // becomes 0 and is removed through the list's own cursor, which the loop then advances.
        if (rEffect->mDuration != -1) {
            rEffect->mDuration--;
            if (rEffect->mDuration < 1) mEffectList->RemoveRandomPointerEntry();
        }
        rEffect = static_cast<CombatEffectPack*>(mEffectList->IncrementAndGetRandomPointerEntry());
    }

    // Taken at the current stun level, before any change below; the rescaling at the end divides
    // by this same value.
    const int tResist = ComputeStunResist();
    // Example with threshold 100 at level 1: the resist is 170, so 200 accumulated stuns, 100
    // remains, the level becomes 2 and the next resist is 230. The early return means a stunned
    // turn neither applies the decrement nor advances the recovery.
    if (mStunAccumulated >= tResist) {
        mIsStunned = true;
        // Threshold and decrement are script integers, negative ones included.
        mStunAccumulated = script_numbers::ClampToInt32(static_cast<int64_t>(mStunAccumulated) - mStunThreshold);
        if (mStunAccumulated < 0) mStunAccumulated = 0;
        mStunLevel++;
        mStunRecoveryCountdown = cxStunRecoveryTurns;
        return;
    }
    mStunAccumulated = script_numbers::ClampToInt32(static_cast<int64_t>(mStunAccumulated) - mStunDecrement);
    if (mStunAccumulated < 0) mStunAccumulated = 0;
    if (mStunRecoveryCountdown > 0) {
        mStunRecoveryCountdown--;
        // With threshold 100 and a resist of 230, 115 accumulated is half the resist and becomes
        // 50, half the threshold. Without this, dropping the level would leave 115 above the base
        // resist and stun at once.
        if (mStunRecoveryCountdown == 0) {
            // Back at the base threshold: what is left keeps its share of the raised resist.
            mStunAccumulated = script_numbers::TruncateToInt32(static_cast<float>(mStunThreshold) *
                                            (static_cast<float>(mStunAccumulated) / static_cast<float>(tResist)));
            mStunLevel = 0;
        }
    }
}

// Each stun level makes the next stun harder. For a threshold of 100, level 1 gives 170, level 5
// gives 400 and level 6 gives 500. The table covers levels 0 to 4 only, so the check for 5 and
// above must come before the lookup.
int AdventureCombatEntity::ComputeStunResist() const
{
    static const float cxLevelFactors[] = {1.0f, 1.7f, 2.3f, 2.8f, 3.2f};
    int tResist = mStunThreshold;
    if (mStunLevel >= 5) {
        tResist = script_numbers::TruncateToInt32(static_cast<float>(mStunThreshold) * static_cast<float>(mStunLevel - 1));
    } else if (mStunLevel >= 1) {
        tResist = script_numbers::TruncateToInt32(static_cast<float>(mStunThreshold) * cxLevelFactors[mStunLevel]);
    }
    // At least 1, so that a combatant with nothing accumulated is not stunned by a zero or
    // negative threshold, and RunTurnBegin can divide by the result.
    return tResist < 1 ? 1 : tResist;
}

int AdventureCombatEntity::DoesAbilityHit(AdventureCombatEntity* pAttacker, AdventureCombatAction* pAbility)
{
    if (!pAttacker || !pAbility) return cxHitResultMiss;
    // A target that is stunned, or has gathered enough to be stunned at its next turn begin,
    // cannot be missed. It can still be hit critically.
    const bool tCertain = mStunAccumulated >= ComputeStunResist() || mIsStunned;

    // The ability's speed modifier comes straight from a script: summed wide.
    const int64_t tAttackerSpeed = static_cast<int64_t>(pAttacker->GetBaseSpeed()) + pAbility->GetSpeedModifier() -
                                   pAttacker->ComputeTotalModifier(cxCodeBlind) + pAttacker->ComputeTotalModifier(cxCodeSpeed);
    const int64_t tTargetSpeed = static_cast<int64_t>(GetBaseSpeed()) + ComputeTotalModifier(cxCodeSpeed);
    int64_t tAccuracy = static_cast<int64_t>(pAttacker->GetAccuracyBonus()) + ComputeTotalModifier(cxCodeAccuracy) +
                        pAttacker->ComputeTotalModifier(cxCodeAccuracy);
    if (pAttacker->BenefitsFromCatalysts()) tAccuracy += CatalystBonus(4);
    int64_t tEvasion = static_cast<int64_t>(GetDodgeBonus()) + ComputeTotalModifier(cxCodeEvade) + ComputeTotalModifier(cxCodeEvade);
    if (mBenefitsFromCatalysts) tEvasion += CatalystBonus(3);

    // Each point of speed difference is worth 5 percent. Target speed 10 against 14 with accuracy
    // 10 and no evasion gives -20 - 10 = -30: no chance to miss, and the surplus becomes a 30
    // percent critical chance below.
    const int32_t tMissChance = script_numbers::TruncateToInt32(static_cast<float>(tTargetSpeed - tAttackerSpeed) * 5.0f +
                                             static_cast<float>(tEvasion) - static_cast<float>(tAccuracy));
    const int tMissRoll = rand() % 100;
    if (tMissRoll < tMissChance && !tCertain) return cxHitResultMiss;
    const int tCriticalRoll = rand() % 100;
    // A miss chance of zero or more leaves no room for a critical. The value is widened before
    // negation because the lowest int32 has no positive counterpart.
    return tCriticalRoll < -static_cast<int64_t>(tMissChance) ? cxHitResultCritical : cxHitResultHit;
}

void AdventureCombatEntity::AppendDropsToList(BirchLinkedList* pNames, BirchLinkedList* pImages)
{
    if (!pNames || mDropList->GetListSize() < 1) return;
    // One roll from 0 to 99 serves the whole list, so entries with overlapping ranges can drop
    // together. Both ends count: 0 to 24 is a 25 percent chance.
    const int tRoll = rand() % 100;
    for (BirchLinkedListEntry* rEntry = mDropList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDropPack* rDrop = static_cast<const CombatDropPack*>(rEntry->rData);
        if (tRoll < rDrop->mLow || tRoll > rDrop->mHigh) continue;
        char* nName = nullptr;
        ResetString(nName, rDrop->mItemName);
        if (nName) pNames->AddElementAsTail(rDrop->mItemName, nName);

        LuaManager* rLua = LuaManager::Fetch();
        // Must run before xLastItemImagePath is read below, as that is where the image path for
        // this item is taken from.
        if (AdventureLevel::xItemImageListPath && rLua) rLua->ExecuteLuaFile(AdventureLevel::xItemImageListPath, 1, "S", rDrop->mItemName);
        if (!pImages) continue;
        void* rImage = nullptr;
        DataLibrary* rLibrary = DataLibrary::Fetch();
        if (xLastItemImagePath && strcasecmp(xLastItemImagePath, "Null") != 0 && rLibrary) {
            DataLibrary::QuietScope tQuiet(rLibrary);
            rImage = rLibrary->GetBitmap(xLastItemImagePath);
        }
        // A matching drop without a bitmap still adds an entry, the address of xDummyPtr, so
        // readers of this list must check for that address before using an element as an image.
        pImages->AddElementAsTail(rDrop->mItemName, rImage ? rImage : static_cast<void*>(&xDummyPtr));
    }
}
