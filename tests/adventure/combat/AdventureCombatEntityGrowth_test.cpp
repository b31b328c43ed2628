// Combatant growth: the experience table, levels and the recomputation of a
// party character's figures.
#include "adventure/combat/AdventureCombatEntity.h"
#include "support/ValueGuard.h"

#include <cstring>
#include <gtest/gtest.h>

#include <climits>

namespace {

// Saves the program-wide experience table and puts it back afterwards.
class ExperienceTableGuard
{
public:
    ExperienceTableGuard() { memcpy(mSaved, AdventureCombatEntity::xExperienceTable, sizeof(mSaved)); }
    // Runs on each way out of a test, a failed ASSERT included, so changed entries do not reach
    // the next test.
    ~ExperienceTableGuard() { memcpy(AdventureCombatEntity::xExperienceTable, mSaved, sizeof(mSaved)); }
    // A copy would write the table back a second time, at the end of its own life.
    ExperienceTableGuard(const ExperienceTableGuard&) = delete;
    ExperienceTableGuard& operator=(const ExperienceTableGuard&) = delete;

private:
    int32_t mSaved[AdventureCombatEntity::cxMaxLevel];
};

// Entries 100, 150, 200, 250, ...
void FillTable()
{
    // Entry i is the price of the step from level i to i + 1, so the totals for levels 1, 2 and 3
    // are 100, 250 and 450.
    for (int i = 0; i < AdventureCombatEntity::cxMaxLevel; i++) AdventureCombatEntity::SetLevelXP(i, 100 + 50 * i);
}

TEST(AdventureCombatGrowth, RecomputeStat)
{
    float tCurrent = 2.0f;
    EXPECT_FALSE(RecomputeStat(2.0f, 0.5f, 1, tCurrent));
    EXPECT_FLOAT_EQ(tCurrent, 2.5f);
    // The figure is base plus growth times level, written through the last argument. The result is
    // true when the whole part changes: 2.0 to 2.5 does not count, 2.5 to 3.0 does. The second
    // call therefore needs the value the first one left.
    EXPECT_TRUE(RecomputeStat(2.0f, 0.5f, 2, tCurrent));
    EXPECT_FLOAT_EQ(tCurrent, 3.0f);
}

// Steps 79, 82, 89 (vitality reaches 3), 92.
TEST(AdventureCombatGrowth, VitalityExampleByLevel)
{
    ExperienceTableGuard tGuard;
    FillTable();
    const int cxCumulative[] = { 0, 100, 250, 450 };
    // Each level adds 3. Level 2 adds 4 more because vitality goes from 2.5 to 3.0; at level 3 it
    // is 3.5, still 3 when cut, so just the 3 is added.
    const int cxExpected[] = { 79, 82, 89, 92 };
    for (int tLevel = 0; tLevel < 4; tLevel++) {
        // GainXP adds to a running total, so each cumulative figure needs a fresh combatant.
        AdventureCombatEntity tEntity;
        tEntity.SetHealthMax(50);
        tEntity.SetVitality(2.0f, 0.5f);
        tEntity.FinalizeStats();
        tEntity.GainXP(cxCumulative[tLevel]);
        EXPECT_EQ(tEntity.GetLevel(), tLevel);
        EXPECT_EQ(tEntity.GetHealthMax(), cxExpected[tLevel]) << tLevel;
        EXPECT_EQ(tEntity.GetHealth(), cxExpected[tLevel]) << tLevel;
    }
}

TEST(AdventureCombatGrowth, DeftnessSpeedAndTerms)
{
    AdventureCombatEntity tEntity;
    tEntity.SetBaseSpeed(10);
    tEntity.SetDeftness(7.5f, 0.0f);
    tEntity.SetOffense(2.9f, 0.0f);
    tEntity.SetDamageAverage(4);
    // The base speed of 10 does not show until FinalizeStats has computed the figures.
    EXPECT_EQ(tEntity.GetSpeed(), 0);
    tEntity.FinalizeStats();
    EXPECT_EQ(tEntity.GetSpeed(), 11);
    EXPECT_EQ(tEntity.GetAccuracyGrowthTerm(), 7);
    EXPECT_EQ(tEntity.GetEvadeGrowthTerm(), 7);
    EXPECT_EQ(tEntity.GetDamage(), 16);
    // Not finalized: setters only store.
    tEntity.UnfinalizeStats();
    tEntity.SetVitality(9.0f, 0.0f);
    // Still the figure computed before; the vitality of 9.0 waits for the next recomputation.
    EXPECT_EQ(tEntity.GetHealthMax(), 1 + 13 + 3);
}

TEST(AdventureCombatGrowth, HealthFractionKeptAcrossLevelUp)
{
    ExperienceTableGuard tGuard;
    FillTable();
    AdventureCombatEntity tEntity;
    tEntity.SetVitality(0.0f, 0.0f);
    // With vitality at 0 the maximum is the base plus 3 at level 0: 97 gives 100, and 117 further
    // down gives 120.
    tEntity.SetHealthMax(97);
    tEntity.FinalizeStats();
    ASSERT_EQ(tEntity.GetHealthMax(), 100);
    tEntity.SetHealth(50);
    tEntity.SetVitality(0.0f, 0.0f);
    // Once finalized, a setter recomputes at once. Health was 50 of 100, so it becomes 60 of 120.
    tEntity.SetHealthMax(117);
    EXPECT_EQ(tEntity.GetHealthMax(), 120);
    EXPECT_EQ(tEntity.GetHealth(), 60);
}

// A maximum of 0 or less never divides; the character counts as whole.
TEST(AdventureCombatGrowth, ZeroMaximumHealthDoesNotDivide)
{
    AdventureCombatEntity tEntity;
    tEntity.SetVitality(0.0f, 0.0f);
    // -3 plus the 3 of level 0 makes a maximum of exactly 0, the divisor to be avoided.
    tEntity.SetHealthMax(-3);
    tEntity.FinalizeStats();
    EXPECT_EQ(tEntity.GetHealthMax(), 0);
    EXPECT_EQ(tEntity.GetHealth(), 0);
    tEntity.SetHealthMax(37);
    EXPECT_EQ(tEntity.GetHealthMax(), 40);
    EXPECT_EQ(tEntity.GetHealth(), 40);
}

TEST(AdventureCombatGrowth, ExperienceTableAndLevels)
{
    ExperienceTableGuard tGuard;
    FillTable();
    AdventureCombatEntity tEntity;
    tEntity.GainXP(260);
    EXPECT_EQ(tEntity.GetLevel(), 2);
    EXPECT_EQ(tEntity.GetXP(), 260);
    // The answer is the total at which level 3 begins, not the 190 still to be earned.
    EXPECT_EQ(tEntity.GetXPOfNextLevel(), 450);

    struct Case
    {
        int mExperience;
        int mLevel;
    };
    // ComputeLevelFromXP wants more than the threshold: 100 still gives level 0 and 101 gives
    // level 1. GainXP already grants the level at exactly 100, as the vitality example shows.
    const Case cxCases[] = { { 0, 0 }, { 100, 0 }, { 101, 1 }, { 250, 1 }, { 251, 2 }, { 1000000, 14 } };
    for (const Case& rCase : cxCases) {
        EXPECT_EQ(AdventureCombatEntity::ComputeLevelFromXP(rCase.mExperience), rCase.mLevel) << rCase.mExperience;
    }
    int tSum = 0;
    for (int i = 0; i < 14; i++) tSum += 100 + 50 * i;
    EXPECT_EQ(AdventureCombatEntity::ComputeXPNeededForLevel(14), tSum);
    // A level outside the range answers 0, the same as level 0.
    EXPECT_EQ(AdventureCombatEntity::ComputeXPNeededForLevel(15), 0);
    EXPECT_EQ(AdventureCombatEntity::ComputeXPNeededForLevel(-1), 0);
    EXPECT_EQ(AdventureCombatEntity::ComputeXPNeededForLevel(0), 0);

    AdventureCombatEntity::SetLevelXP(14, 5);
    AdventureCombatEntity::SetLevelXP(-1, 5);
    EXPECT_EQ(AdventureCombatEntity::ComputeXPNeededForLevel(14), tSum);

    tEntity.GainXP(1000000);
    EXPECT_EQ(tEntity.GetLevel(), 14);
    EXPECT_EQ(tEntity.GetXPOfNextLevel(), -1);

    // Totals from saves or scripts stop at the counter's ends instead of wrapping.
    tEntity.GainXP(INT32_MAX);
    // The total stood at 1000260 before these two calls, so even the first one runs past the upper
    // end.
    tEntity.GainXP(INT32_MAX);
    EXPECT_EQ(tEntity.GetXP(), INT32_MAX);
    AdventureCombatEntity tEnemy;
    tEnemy.FlagAsEnemy();
    tEnemy.GainXP(INT32_MIN);
    tEnemy.GainXP(-5);
    EXPECT_EQ(tEnemy.GetXP(), INT32_MIN);
}

TEST(AdventureCombatGrowth, EnemiesAndNoExperience)
{
    // The table is not filled here: the empty-table check below needs it still at zero, which is
    // why the other tests must put it back.
    ExperienceTableGuard tGuard;
    AdventureCombatEntity tEnemy;
    tEnemy.FlagAsEnemy();
    tEnemy.SetHealthMax(300);
    EXPECT_EQ(tEnemy.GetHealthMax(), 300);
    // For an enemy the maximum is taken as given, with no growth added, and raising it does not
    // heal.
    EXPECT_EQ(tEnemy.GetHealth(), 1);
    tEnemy.GainXP(50);
    EXPECT_EQ(tEnemy.GetXP(), 50);
    EXPECT_EQ(tEnemy.GetLevel(), 0);

    // An empty table raises a party character to the top at once.
    AdventureCombatEntity tCharacter;
    tCharacter.GainXP(0);
    EXPECT_EQ(tCharacter.GetLevel(), 14);

    AdventureCombatEntity tQuiet;
    tQuiet.SetNoXPFlag(true);
    tQuiet.GainXP(10);
    // With the table empty, any counted gain would have raised the level to 14, so level 0 shows
    // that the call was ignored altogether.
    EXPECT_EQ(tQuiet.GetXP(), 0);
    EXPECT_EQ(tQuiet.GetLevel(), 0);
}

} // namespace
