// Combatant experience, levels and stat growth: the program-wide experience
// table and the recomputation of a party character's figures from its growth.
#include "adventure/combat/AdventureCombatEntity.h"

#include "core/script/ScriptNumbers.h"
#include "adventure/inventory/AdventureInventory.h"

#include <algorithm>
#include <climits>
#include <cmath>

int32_t AdventureCombatEntity::xExperienceTable[cxMaxLevel] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool RecomputeStat(float pBase, float pGain, int pLevel, float& rCurrent)
{
    const float tNew = pBase + pGain * static_cast<float>(pLevel);
    // Whole parts compared as floats: a script's growth may lie beyond any int.
    const bool tGrew = std::trunc(tNew) > std::trunc(rCurrent);
    rCurrent = tNew;
    return tGrew;
}

void AdventureCombatEntity::SetLevelXP(int pIndex, int32_t pValue)
{
    if (pIndex < 0 || pIndex >= cxMaxLevel) return;
    xExperienceTable[pIndex] = pValue;
}

int32_t AdventureCombatEntity::ComputeXPNeededForLevel(int pLevel)
{
    if (pLevel < 0 || pLevel > cxMaxLevel) return 0;
    // Summed wide: a table of large entries must not wrap into a small threshold.
    int64_t tSum = 0;
    for (int i = 0; i < pLevel; i++) tSum += xExperienceTable[i];
    if (tSum > INT32_MAX) return INT32_MAX;
    if (tSum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(tSum);
}

int AdventureCombatEntity::ComputeLevelFromXP(int32_t pExperience)
{
    // At a threshold exactly this still answers the lower level (GainXP has
    // already risen); the victory card shows "Level up!" by that difference.
    for (int i = 0; i < cxMaxLevel; i++) {
        if (pExperience <= ComputeXPNeededForLevel(i + 1)) return i;
    }
    return cxMaxLevel;
}

int32_t AdventureCombatEntity::GetXPOfNextLevel() const
{
    if (mLevel >= cxMaxLevel) return -1;
    return ComputeXPNeededForLevel(mLevel + 1);
}

void AdventureCombatEntity::GainXP(int32_t pAmount)
{
    if (mGainsNoXP) return;
    // Saves and scripts can carry any total: stop at the counter's ends instead of wrapping.
    const int64_t tTotal = static_cast<int64_t>(mExperience) + pAmount;
    mExperience = static_cast<int32_t>(std::clamp<int64_t>(tTotal, INT32_MIN, INT32_MAX));
    if (mIsEnemy || mLevel >= cxMaxLevel) return;
    while (mExperience >= ComputeXPNeededForLevel(mLevel + 1)) {
        mLevel++;
        RecomputeLevel();
        if (mLevel >= cxMaxLevel) break;
    }
}

void AdventureCombatEntity::SetHealthMax(int32_t pValue)
{
    mRequestedHealthMax = pValue;
    if (mIsEnemy) {
        mHealthMax = pValue;
        return;
    }
    int64_t tBaseHealth = pValue;
    if (mBenefitsFromCatalysts) {
        const AdventureInventory* rInventory = AdventureInventory::Fetch();
        if (rInventory) tBaseHealth += rInventory->ComputeCatalystBonus(0);
    }
    tBaseHealth += mEquipmentHealthBoost;
    mBaseHealth = script_numbers::ClampToInt32(tBaseHealth);
    RecomputeLevel();
}

void AdventureCombatEntity::SetDamageAverage(int32_t pValue)
{
    if (mIsEnemy) {
        mDamage = pValue;
        return;
    }
    mBaseDamage = pValue;
    RecomputeLevel();
}

void AdventureCombatEntity::SetBaseSpeed(int32_t pValue)
{
    if (mIsEnemy) {
        mSpeed = pValue;
        return;
    }
    mBaseSpeed = pValue;
    RecomputeLevel();
}

void AdventureCombatEntity::SetVitality(float pBase, float pGain)
{
    mVitalityBase = pBase;
    mVitalityGain = pGain;
    RecomputeLevel();
}

void AdventureCombatEntity::SetOffense(float pBase, float pGain)
{
    mOffenseBase = pBase;
    mOffenseGain = pGain;
    RecomputeLevel();
}

void AdventureCombatEntity::SetDeftness(float pBase, float pGain)
{
    mDeftnessBase = pBase;
    mDeftnessGain = pGain;
    RecomputeLevel();
}

void AdventureCombatEntity::FinalizeStats()
{
    mStatsFinalized = true;
    RecomputeLevel();
}

int32_t AdventureCombatEntity::SpeedWithDeftness(int32_t pBaseSpeed) const
{
    return script_numbers::TruncateToInt32(static_cast<float>(pBaseSpeed) + 0.25f * static_cast<float>(script_numbers::TruncateToInt32(mDeftnessCurrent)));
}

void AdventureCombatEntity::RecomputeLevel()
{
    if (mIsEnemy || !mStatsFinalized) return;

    // A maximum of 0 or less would divide by nothing: such a character counts
    // as whole.
    const float tRatio = mHealthMax > 0 ? static_cast<float>(mHealth) / static_cast<float>(mHealthMax) : 1.0f;

    // Growth values are any finite floats and the bases any script integers: whole
    // parts are cut into the int range and the figures worked wide before they are stored.
    const auto tFromGrowth = [](int32_t pBase, float pCurrent, int64_t pPerPoint) {
        return script_numbers::ClampToInt32(static_cast<int64_t>(pBase) + static_cast<int64_t>(script_numbers::TruncateToInt32(pCurrent)) * pPerPoint);
    };
    mVitalityCurrent = mVitalityBase;
    mOffenseCurrent = mOffenseBase;
    mDeftnessCurrent = mDeftnessBase;
    mHealthMax = tFromGrowth(mBaseHealth, mVitalityCurrent, 13);
    mSpeed = SpeedWithDeftness(mBaseSpeed);
    mDamage = tFromGrowth(mBaseDamage, mOffenseCurrent, 6);

    // Each level adds 3, except a level where whole vitality rises: there the
    // maximum is rebuilt from base + 13 per point, dropping the 3s gathered so far.
    for (int i = 0; i <= mLevel; i++) {
        const bool tGrew = RecomputeStat(mVitalityBase, mVitalityGain, i, mVitalityCurrent);
        RecomputeStat(mOffenseBase, mOffenseGain, i, mOffenseCurrent);
        RecomputeStat(mDeftnessBase, mDeftnessGain, i, mDeftnessCurrent);
        if (tGrew) mHealthMax = tFromGrowth(mBaseHealth, mVitalityCurrent, 13);
        else mHealthMax = script_numbers::ClampToInt32(static_cast<int64_t>(mHealthMax) + 3);
        mDamage = tFromGrowth(mBaseDamage, mOffenseCurrent, 6);
        mSpeed = SpeedWithDeftness(mBaseSpeed);
        mAccuracyGrowthTerm = script_numbers::TruncateToInt32(mDeftnessCurrent);
        mEvadeGrowthTerm = script_numbers::TruncateToInt32(mDeftnessCurrent);
    }

    mHealth = script_numbers::TruncateToInt32(static_cast<float>(mHealthMax) * tRatio);
}
