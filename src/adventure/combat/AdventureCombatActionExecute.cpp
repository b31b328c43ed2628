// Carrying an ability out: choosing its targets, the hit test's outcome, raw
// damage with its spread, protection, devastation, absorption, damage over time,
// effects and cures, and everything shown for them on the combat screen.
#include "adventure/combat/AdventureCombatAction.h"

#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/combat/HPTickerPack.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"

#include <cmath>
#include <cstdlib>

namespace {

// Turns one use of an ability into health changes, effects and screen output. Execute picks the
// targets, stores their number in mTargetCount and passes each one to ExecuteOn, then settles what
// the ability does to its user. ExecuteOn either heals and stops, or runs the hit test, cures,
// damage, damage over time and effects in that order, ending early on a miss or when damage brings
// the target below 1 health. The combat screen is optional: without one the health still changes,
// and only tickers, numbers, texts and animations are left out.
constexpr int cxHitResultHit = 0;
constexpr int cxHitResultMiss = 1;
constexpr int cxHitResultCritical = 2;
// Scales both the direct damage and the base for damage over time, each truncated on its own: 41
// damage becomes 51, a base of 15 becomes 18.
constexpr float cxCriticalFactor = 1.25f;
constexpr float cxTouristFactor = 3.0f;
constexpr int cxCriticalStun = 25;
constexpr int cxDamageOverTimeTypes = 3;

bool IsTouristAgainst(AdventureCombatUI* pUI, const AdventureCombatEntity* pTarget)
{
    // Without a combat screen there is no tourist mode, so this is false for a null pUI. Party
    // members are excluded, which keeps the tripled base and the forced hits off them.
    return pUI && pUI->IsTouristMode() && !pUI->IsEntityInParty(pTarget);
}

// Changes the health and hands the change to the combat screen's tickers. The new
// health comes wide: script figures may push it past the 32-bit range either way.
// Returns the change the health took, which the health's bounds may make smaller.
int32_t ChangeHealthWithTicker(AdventureCombatUI* pUI, AdventureCombatEntity* pEntity, int64_t pNewHealth)
{
    const int32_t tBefore = pEntity->GetHealth();
    pEntity->SetHealth(script_numbers::ClampToInt32(pNewHealth));
    // The change is measured by reading the health back after SetHealth, not taken from the
    // request, so the ticker and the caller see what really happened. A loss is negative.
    const int32_t tChange = script_numbers::ClampToInt32(static_cast<int64_t>(pEntity->GetHealth()) - tBefore);
    if (!pUI) return tChange;
    KEST_MEMORY_HERE();
    HPTickerPack* nPack = static_cast<HPTickerPack*>(kestmemoryalloc(sizeof(HPTickerPack)));
    // The health has already changed here. A failed allocation costs the ticker alone, and the
    // returned change is still right.
    if (!nPack) return tChange;
    nPack->rEntity = pEntity;
    nPack->mAmount = tChange;
    nPack->mTick = 0;
    pUI->RegisterTickerPack(nPack);
    return tChange;
}

// Damage goes in as a positive amount and healing as a negative one, the same sign rule by which
// AdventureCombatAnimation::SetDamageMode chooses red or green.
void SpawnNumber(AdventureCombatUI* pUI, AdventureCombatEntity* pEntity, int pAmount, const char* pSound, bool pCritical = false)
{
    if (pUI) pUI->SpawnDamageNumbers(pEntity, pAmount, pCritical ? AdventureCombatUI::cxNumberCritical : 0, pSound);
}

// A heal floats the health it gave back, not the dose: a member missing less than the
// dose rises by what it missed, and one at its most shows no number.
void SpawnHealingNumber(AdventureCombatUI* pUI, AdventureCombatEntity* pEntity, int32_t pGain, const char* pSound)
{
    if (pGain > 0) SpawnNumber(pUI, pEntity, -pGain, pSound);
}

// Raises the health without a ticker and returns the rise.
int32_t RaiseHealth(AdventureCombatEntity* pEntity, int64_t pAmount)
{
    // A negative amount lowers the health and gives a negative result. Execute relies on this for
    // a negative self-healing percentage.
    const int32_t tBefore = pEntity->GetHealth();
    pEntity->SetHealth(script_numbers::ClampToInt32(static_cast<int64_t>(tBefore) + pAmount));
    return script_numbers::ClampToInt32(static_cast<int64_t>(pEntity->GetHealth()) - tBefore);
}

} // namespace

float AdventureCombatAction::RollSpreadFactor(bool pScatterAllowed) const
{
    // A preview (no scatter allowed) draws nothing, so drawing it never moves a seeded combat.
    if (!pScatterAllowed) return 1.0f;
    // Three rolls of 0 to 99 add up to 0 to 297, so the factor runs from 0.85 to about 1.157 and
    // gathers near 1.0. A sum of 150 gives 0.85 + 0.155 = 1.005.
    const int tRollA = rand() % 100;
    const int tRollB = rand() % 100;
    const int tRollC = rand() % 100;
    // Tested after the rolls on purpose of order: an ability without scatter uses up the same
    // three random numbers as one with it, so the flag does not shift later rolls of a seeded
    // combat.
    if (mNoScatter) return 1.0f;
    return 0.85f + 0.31f * static_cast<float>(tRollA + tRollB + tRollC) / 300.0f;
}

// Gives the damage before protection, critical factor and absorption. Only the damage base and the
// count of targets come from outside the ability; pScatterAllowed false yields a repeatable figure
// without touching rand.
int32_t AdventureCombatAction::ComputeDamage(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget, int pTargetCount,
                                             bool pScatterAllowed)
{
    if (!pUser || !pTarget) return 0;
    AdventureCombatUI* rUI = AdventureCombatUI::Fetch();

    int32_t tBase = pUser->GetDamageAverage();
    if (pUser->BenefitsFromCatalysts()) {
        AdventureInventory* rInventory = AdventureInventory::Fetch();
        if (rInventory) tBase = script_numbers::ClampToInt32(static_cast<int64_t>(tBase) + rInventory->ComputeCatalystBonus(1));
    }
    // The catalyst bonus is already in the base and is tripled with it: 20 plus a bonus of 5 gives
    // 75, not 65.
    if (IsTouristAgainst(rUI, pTarget)) tBase = script_numbers::TruncateToInt32(static_cast<float>(tBase) * cxTouristFactor);

    float tBonus = 0.0f;
    // Each target beyond the first raises the amount of every damage type used. With 0.25 per
    // target and three targets, 0.5 is added, and all three targets are struck with it.
    if (mDamageBonusFromTargets != 0.0f && pTargetCount > 1) tBonus = mDamageBonusFromTargets * static_cast<float>(pTargetCount - 1);

    // Bleeding, blinding, poisoning and corroding act through effects, not direct damage.
    static const int cxDirectTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 12};
    int32_t tTotal = 0;
    for (const int tType : cxDirectTypes) {
        const float tAmount = mDamageAmounts[tType];
        // An unused type is skipped before its roll, so the count of random numbers drawn depends
        // on how many types the ability has set.
        if (tAmount == 0.0f) continue;
        const float tFactor = RollSpreadFactor(pScatterAllowed);
        const float tResistance = pTarget->GetResistanceTo(tType);
        // The sign selects the meaning. A positive amount multiplies the user's base: 0.5 with a
        // base of 20 is 10. A negative amount is flat: -8 is 8 whatever the base, so catalysts and
        // the tourist factor do not reach it.
        if (tAmount > 0.0f) {
            // The running total is truncated after every type, not once at the end: two types of
            // 10.7 make 10, then 20, where a single truncation would give 21.
            tTotal = script_numbers::TruncateToInt32(static_cast<float>(tTotal) + tResistance * (tAmount + tBonus) * static_cast<float>(tBase) * tFactor);
        } else {
            tTotal = script_numbers::TruncateToInt32(static_cast<float>(tTotal) + tResistance * (std::fabs(tAmount) + tBonus) * tFactor);
        }
    }
    return tTotal;
}

// True when Execute would do nothing beyond raising the targets' health. Target cures and damage
// are not asked about, because ExecuteOn returns from its healing branches before reaching them.
// Anything new that Execute does to the user belongs in these tests too.
bool AdventureCombatAction::OnlyHealsTargets() const
{
    if (mTargetHealing <= 0 && mTargetHealingPercent <= 0) return false;
    if (mEffectList && mEffectList->GetListSize() > 0) return false;
    if (mSelfHealing != 0 || mSelfHealingPercent != 0 || mStateChangeName || mComboGeneration != 0) return false;
    return !mCureBleedSelf && !mCureCorrodeSelf && !mCurePoisonSelf;
}

void AdventureCombatAction::Execute(AdventureCombatEntity* pUser, BirchLinkedList* pCandidates, int pSlot)
{
    if (!pUser || !pCandidates || mTargettingFlag == 0) return;
    AdventureCombatUI* rUI = AdventureCombatUI::Fetch();
    BirchLinkedList* rApplication = rUI ? rUI->GetTargetApplicationList() : nullptr;
    BirchLinkedList* rPartyTargets = rUI ? rUI->GetPartyTargetList() : nullptr;
    if (rApplication) rApplication->ClearList();
    if (rPartyTargets) rPartyTargets->ClearList();

    // The targets are gathered first: executing may change the candidate list.
    BirchLinkedList tTargets(false);
    // The low four bits hold the targetting code; the upper bits play no part in the choice.
    const int tCode = mTargettingFlag & 0x0F;
    if (tCode == cxTargetSelf) {
        tTargets.AddElementAsTail("X", pUser);
    } else if (tCode >= cxTargetOneCompanion && tCode <= cxTargetAnyone) {
        // pSlot matters for the single-target codes alone. If nothing stands in that slot the
        // target list stays empty, yet the self-healing, self cures and state change below still
        // run.
        void* rChosen = pCandidates->GetElementBySlot(pSlot);
        if (rChosen) tTargets.AddElementAsTail("X", rChosen);
    } else {
        for (BirchLinkedListEntry* rEntry = pCandidates->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tTargets.AddElementAsTail("X", rEntry->rData);
        }
    }

    for (BirchLinkedListEntry* rEntry = tTargets.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatEntity* rTarget = static_cast<AdventureCombatEntity*>(rEntry->rData);
        if (rApplication) rApplication->AddElementAsTail("X", rTarget);
        if (!rPartyTargets) continue;
        KEST_MEMORY_HERE();
        CombatDisplayPack* nRecord = static_cast<CombatDisplayPack*>(kestmemoryalloc(sizeof(CombatDisplayPack)));
        // The target is already in the application list, so a failed allocation drops its display
        // record and nothing else.
        if (!nRecord) continue;
        *nRecord = CombatDisplayPack{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, rTarget, rTarget->GetFieldPortrait()};
        rPartyTargets->AddElementAsTail("X", nRecord);
    }
    // Must be set before the loop below, since ExecuteOn hands it to ComputeDamage for the bonus
    // per extra target.
    mTargetCount = tTargets.GetListSize();

    for (BirchLinkedListEntry* rEntry = tTargets.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        ExecuteOn(pUser, static_cast<AdventureCombatEntity*>(rEntry->rData));
    }

    // Self-healing shows its number but slides no health bar.
    if (mSelfHealing > 0) {
        SpawnHealingNumber(rUI, pUser, RaiseHealth(pUser, mSelfHealing), mSoundSelfHeal);
    } else if (mSelfHealingPercent != 0) {
        // Truncates toward zero: 10 percent of 85 is 8, and -10 percent is -8.
        const int32_t tAmount =
            script_numbers::TruncateToInt32(static_cast<float>(pUser->GetHealthMax()) * static_cast<float>(mSelfHealingPercent) / 100.0f);
        const int32_t tChange = RaiseHealth(pUser, tAmount);
        // A negative percentage takes health away, shown as damage.
        if (tAmount < 0) SpawnNumber(rUI, pUser, script_numbers::ClampToInt32(-static_cast<int64_t>(tChange)), mSoundSelfHeal);
        else SpawnHealingNumber(rUI, pUser, tChange, mSoundSelfHeal);
    }

    // Self cures follow the target loop, so they also reach bleeding, corrosion or poison that
    // this same use has just put on its user.
    if (mCureBleedSelf) pUser->ClearEffectsOfType(AdventureCombatEntity::cxCodeBleed);
    if (mCureCorrodeSelf) pUser->ClearEffectsOfType(AdventureCombatEntity::cxCodeCorrode);
    if (mCurePoisonSelf) pUser->ClearEffectsOfType(AdventureCombatEntity::cxCodePoison);
    if (mStateChangeName) pUser->ModifyInternalState(mStateChangeName);
}

void AdventureCombatAction::ApplyTargetHealing(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget, int pAmount)
{
    AdventureCombatUI* rUI = AdventureCombatUI::Fetch();
    const int32_t tGain = ChangeHealthWithTicker(rUI, pTarget, static_cast<int64_t>(pTarget->GetHealth()) + pAmount);
    SpawnHealingNumber(rUI, pTarget, tGain, mSoundSelfHeal);
    // The effects follow even when the target was at full health and gained nothing.
    ApplyEffectList(pUser, pTarget);
}

void AdventureCombatAction::ApplyEffectList(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget)
{
    for (BirchLinkedListEntry* rEntry = mEffectList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ActionEffectPack* rEffect = static_cast<const ActionEffectPack*>(rEntry->rData);
        // Receiver 1 is the user and any other value the target. The list runs once per target
        // reached, so an effect meant for the user is applied three times by an ability that
        // reaches three targets.
        ApplyEffectTo(pUser, rEffect, rEffect->mReceiver == 1 ? pUser : pTarget);
    }
}

// Expects pEffectBase with the tourist and critical factors already in it. Each kind rolls its own
// spread, and the target's resistance and protection are not consulted here.
void AdventureCombatAction::ApplyDamageOverTime(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget, int pEffectBase)
{
    struct DamageOverTime
    {
        int mDamageType;
        int mCode;
        // Matches the duration in each row below, so the rolled amount is spread over the effect's
        // length instead of being dealt in full each time.
        float mDivisor;
        int mDuration;
    };
    static const DamageOverTime cxKinds[cxDamageOverTimeTypes] = {
        {AdventureCombatEntity::cxDamageBleeding, AdventureCombatEntity::cxCodeBleed, 3.0f, 3},
        {AdventureCombatEntity::cxDamagePoisoning, AdventureCombatEntity::cxCodePoison, 3.0f, 3},
        {AdventureCombatEntity::cxDamageCorroding, AdventureCombatEntity::cxCodeCorrode, 5.0f, 5},
    };
    for (const DamageOverTime& rKind : cxKinds) {
        const float tAmount = mDamageAmounts[rKind.mDamageType];
        if (tAmount <= 0.0f) continue;
        const float tFactor = RollSpreadFactor(true);
        float tValue = tAmount * static_cast<float>(pEffectBase) * tFactor;
        // The bonus comes after the spread but before the division. With base 30, amount 0.5,
        // factor 1 and a bonus of 6, the strength is (15 + 6) / 3 = 7.
        if (rKind.mCode == AdventureCombatEntity::cxCodeBleed) tValue += static_cast<float>(pUser->GetBleedDamageBonus());
        const int32_t tStrength = script_numbers::TruncateToInt32(tValue / rKind.mDivisor);
        // Small amounts vanish in the truncation: a corroding value of 4 divided by 5 becomes 0,
        // and no effect is applied.
        if (tStrength <= 0) continue;
        ActionEffectPack tEffect;
        CopyBounded(tEffect.mSourceName, sizeof(tEffect.mSourceName), GetName() ? GetName() : "");
        tEffect.mEffectCode = rKind.mCode;
        tEffect.mReceiver = 0;
        tEffect.mStrength = tStrength;
        tEffect.mDuration = rKind.mDuration;
        // The pack is a local of this loop pass, so ApplyEffectTo must not keep the pointer past
        // the call.
        ApplyEffectTo(pUser, &tEffect, pTarget);
    }
}

void AdventureCombatAction::ExecuteOn(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget)
{
    if (!pUser || !pTarget) return;
    AdventureCombatUI* rUI = AdventureCombatUI::Fetch();

    // Healing abilities neither attack nor miss.
    if (mTargetHealing > 0) {
        ApplyTargetHealing(pUser, pTarget, mTargetHealing);
        return;
    }
    if (mTargetHealingPercent > 0) {
        const int32_t tAmount =
            script_numbers::TruncateToInt32(static_cast<float>(pTarget->GetHealthMax()) * static_cast<float>(mTargetHealingPercent) / 100.0f);
        ApplyTargetHealing(pUser, pTarget, tAmount);
        return;
    }

    const int tCode = mTargettingFlag & 0x0F;
    int tHitResult = cxHitResultHit;
    const bool tFriendly =
        tCode == cxTargetSelf || tCode == cxTargetOneCompanion || tCode == cxTargetOneFriendly || tCode == cxTargetYourParty;
    // Friendly codes skip the test, so they can neither miss nor turn critical. The code decides,
    // not the target's side: an ability that may be aimed at anyone is tested even on an ally.
    // Never missing also skips the test, and with it the chance of a critical.
    if (!tFriendly && !mNeverMisses) tHitResult = pTarget->DoesAbilityHit(pUser, this);
    const bool tTourist = IsTouristAgainst(rUI, pTarget);
    // A forced hit is an ordinary one, without the critical bonus.
    if (tHitResult == cxHitResultMiss && tTourist) tHitResult = cxHitResultHit;

    if (tHitResult == cxHitResultMiss) {
        if (rUI) {
            // The ability keeps its animation as a template and hands out a clone for each target.
            // "Null" silences the animation, as the miss sound travels with the text.
            if (mAnimation) rUI->RegisterAnimation(mAnimation->Clone(), pTarget, "Null");
            rUI->SpawnCombatText(pTarget, 0.0f, 0.0f, 0, "Dodged!", mSoundMiss, false);
        }
        return;
    }
    // Lowered before tCritical is taken, so the factor, the text, the critical sound and the stun
    // all drop out together.
    if (tHitResult == cxHitResultCritical && mNeverCrits) tHitResult = cxHitResultHit;
    const bool tCritical = tHitResult == cxHitResultCritical;

    if (mAnimation && rUI) {
        const char* tSound = mSoundImpact;
        if (tCritical) {
            tSound = mSoundCrit;
            rUI->SpawnCombatText(pTarget, 0.0f, -30.0f, 0, "CRITICAL!", "Null", true);
        }
        rUI->RegisterAnimation(mAnimation->Clone(), pTarget, tSound);
    }

    // Cures come before the new effects, so an ability can clear old bleeding and still leave its
    // own behind.
    if (mCureBleedTarget) pTarget->ClearEffectsOfType(AdventureCombatEntity::cxCodeBleed);
    if (mCureCorrodeTarget) pTarget->ClearEffectsOfType(AdventureCombatEntity::cxCodeCorrode);
    if (mCurePoisonTarget) pTarget->ClearEffectsOfType(AdventureCombatEntity::cxCodePoison);

    // Damage over time follows the tripled base whoever the target is.
    int32_t tEffectBase = pUser->GetDamageAverage();
    // Unlike the base in ComputeDamage, this one leaves out the catalyst bonus.
    if (rUI && rUI->IsTouristMode()) tEffectBase = script_numbers::TruncateToInt32(static_cast<float>(tEffectBase) * cxTouristFactor);

    int32_t tDamage = ComputeDamage(pUser, pTarget, mTargetCount, true);
    if (tCritical) {
        tDamage = script_numbers::TruncateToInt32(static_cast<float>(tDamage) * cxCriticalFactor);
        tEffectBase = script_numbers::TruncateToInt32(static_cast<float>(tEffectBase) * cxCriticalFactor);
    }

    if (mDevastates) {
        // Leaves 1 health: a target at 40 loses 39. One already at 1 loses that last point through
        // the minimum below. Protection and absorption have no say in this branch.
        int32_t tAmount = pTarget->GetHealth() - 1;
        if (tAmount < 1) tAmount = 1;
        ChangeHealthWithTicker(rUI, pTarget, pTarget->GetHealth() - tAmount);
        SpawnNumber(rUI, pTarget, tAmount, nullptr, tCritical);
        if (pTarget->GetHealth() < 1) return;
    } else if (tDamage != 0) {
        // Bypass is subtracted in points, not as a share: protection 30 with bypass 10 leaves 20,
        // and 50 damage becomes 40. Bypass beyond the protection counts as no protection and adds
        // no damage.
        int64_t tProtection = static_cast<int64_t>(pTarget->GetProtection()) - mProtectionBypass;
        if (tProtection < 0) tProtection = 0;
        tDamage = script_numbers::TruncateToInt32(static_cast<float>(tDamage) * static_cast<float>(100 - tProtection) / 100.0f);
        ChangeHealthWithTicker(rUI, pTarget, static_cast<int64_t>(pTarget->GetHealth()) - tDamage);
        SpawnNumber(rUI, pTarget, tDamage, nullptr, tCritical);

        if (mAbsorption > 0) {
            // A percentage of the damage after protection, not of the health the target actually
            // lost: 25 percent of 50 heals 12 even if the target had less than 50 left.
            const int32_t tHealing = script_numbers::TruncateToInt32(static_cast<float>(tDamage) * static_cast<float>(mAbsorption) / 100.0f);
            if (tHealing > 0) {
                const int32_t tGain = ChangeHealthWithTicker(rUI, pUser, static_cast<int64_t>(pUser->GetHealth()) + tHealing);
                SpawnHealingNumber(rUI, pUser, tGain, mSoundSelfHeal);
            }
        } else if (mAbsorption < 0) {
            // Negative absorption is a flat drain on the user, shown as damage.
            const int64_t tDrain = -static_cast<int64_t>(mAbsorption);
            ChangeHealthWithTicker(rUI, pUser, static_cast<int64_t>(pUser->GetHealth()) - tDrain);
            SpawnNumber(rUI, pUser, script_numbers::ClampToInt32(tDrain), mSoundSelfHeal);
        }
        // Tested after absorption, so a killing blow still heals or drains the user. A fallen
        // target receives no effects and no stun.
        if (pTarget->GetHealth() < 1) return;
    }

    ApplyDamageOverTime(pUser, pTarget, tEffectBase);
    ApplyEffectList(pUser, pTarget);

    // Comes last and only for a target still standing. The source name is the ability's, or empty
    // if it has none.
    if (tCritical) {
        ActionEffectPack tStun;
        CopyBounded(tStun.mSourceName, sizeof(tStun.mSourceName), GetName() ? GetName() : "");
        tStun.mEffectCode = AdventureCombatEntity::cxCodeStun;
        tStun.mReceiver = 0;
        tStun.mStrength = cxCriticalStun;
        tStun.mDuration = 1;
        ApplyEffectTo(pUser, &tStun, pTarget);
    }
}
