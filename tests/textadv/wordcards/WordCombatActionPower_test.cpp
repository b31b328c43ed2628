// How sentences resolve: sums, bonuses and weaknesses, death and life, the
// turn-mode extras of water, wind and earth, guards, and cards of no element.
#include "WordCombatFixture.h"

#include "textadv/wordcards/PlayerUIObject.h"

#include <gtest/gtest.h>

namespace {

using ktest::WordCombatTest;
using WC = WordCombat;

class WordCombatPower : public WordCombatTest
{
protected:
    void AddTarget(int pHP = 100)
    {
        mCombat->RegisterEnemy(pHP, pHP, "Root/Images/Missing");
        mCombat->RegisterAttackToLastEnemy(1, 1, 100, 0);
    }
};

TEST_F(WordCombatPower, AttackSentencesTable)
{
    struct Case
    {
        const char* mLabel;
        bool mTurnMode;
        uint8_t mFirst;
        int mFirstSeverity;
        uint8_t mSecond;
        int mAttackSeverity;
        int mWeaknessIndex;
        int mWeakness;
        int mDamage;
        const char* mLine;
    };
    const Case cxCases[] = {
        // 1 + 2 + 2 (water) + 1 (second water) + 3 (weakness once) + 1 (length).
        { "two waters against weakness 3", false, WC::cxWater, 2, WC::cxWater, 1, 2, 3, 10, "+6 Water Weakness" },
        { "two fires in active time", false, WC::cxFire, 2, WC::cxFire, 1, 0, 0, 7, "+1 Fire Bonus" },
        // The fire special bonus counts only in turn mode.
        { "two fires in turn mode", true, WC::cxFire, 2, WC::cxFire, 1, 0, 0, 8, "+1 Fire Special Bonus" },
        // (6 + 1) x 1.5 = 10.5, truncated.
        { "death of seven", false, WC::cxDeath, 6, 0, 1, 0, 0, 10, "Death Element: +50% Damage" },
        { "a two-bit card adds nothing", false, WC::cxFire | WC::cxWater, 5, WC::cxEarth, 1, 1, 9, 4, "+5 word" },
        { "bit 64 adds nothing", false, 64, 5, WC::cxEarth, 1, 0, 0, 4, "+1 Sentence Length" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLabel);
        mCombat->Initialize();
        if (rCase.mTurnMode) mCombat->SetTurnCombat();
        else mCombat->SetActiveCombat();
        AddTarget();
        if (rCase.mWeakness) mCombat->RegisterWeaknessToLastEnemy(rCase.mWeaknessIndex, rCase.mWeakness);
        std::vector<WordCard*> tCards = { Word(rCase.mFirstSeverity, rCase.mFirst) };
        if (rCase.mSecond) {
            tCards.push_back(And());
            tCards.push_back(Word(2, rCase.mSecond));
        }
        tCards.push_back(Attack(rCase.mAttackSeverity));
        Place(tCards);
        EXPECT_EQ(mCombat->GetPreviewedPower(), rCase.mDamage);
        mCombat->ClickActButton();
        EXPECT_EQ(Enemy(0)->mHP, 100 - rCase.mDamage);
        EXPECT_TRUE(HasLine(rCase.mLine));
        EXPECT_TRUE(HasLine("Total Damage: " + std::to_string(rCase.mDamage)));
        EXPECT_EQ(mCombat->GetSentenceCard(WC::cxActionSlot), nullptr);
    }
}

TEST_F(WordCombatPower, TwoEarthCardsInTurnModeSlowAndShield)
{
    mCombat->SetTurnCombat();
    AddTarget();
    Place({ Word(1, WC::cxEarth), And(), Word(1, WC::cxEarth), Attack() });
    mCombat->ComputeActionPower(true);
    EXPECT_EQ(mCombat->GetSlowdownPool(), 13);
    ASSERT_EQ(mCombat->GetShields()->GetListSize(), 1);
    EXPECT_EQ(static_cast<PlayerUIObject*>(mCombat->GetShields()->GetHead())->mElements, WC::cxEarth);

    // The same sentence defending previews one more shield in turn mode only.
    for (bool tTurnMode : { true, false }) {
        SCOPED_TRACE(tTurnMode);
        mCombat->Initialize();
        if (tTurnMode) mCombat->SetTurnCombat();
        else mCombat->SetActiveCombat();
        AddTarget();
        Place({ Word(5, WC::cxEarth), And(), Word(5, WC::cxEarth), Defend(2) });
        EXPECT_EQ(mCombat->GetPreviewedPower(), tTurnMode ? 4 : 3);
    }
}

TEST_F(WordCombatPower, WaterSlowsAndWindGivesFreeDrawsInTurnModeOnly)
{
    for (bool tTurnMode : { true, false }) {
        SCOPED_TRACE(tTurnMode);
        mCombat->Initialize();
        if (tTurnMode) mCombat->SetTurnCombat();
        else mCombat->SetActiveCombat();
        AddTarget();
        Place({ Word(1, WC::cxWater), And(), Word(1, WC::cxWind), And(), Word(1, WC::cxWind), Attack() });
        mCombat->ComputeActionPower(true);
        EXPECT_EQ(mCombat->GetSlowdownPool(), tTurnMode ? 15 : 0);
        EXPECT_EQ(mCombat->GetFreeDraws(), tTurnMode ? 7 : 0);
        // Slowdown, water and wind notices, and the enemy-progress number.
        EXPECT_EQ(mCombat->GetIndicators()->GetListSize(), tTurnMode ? 3 : 0);
    }
}

TEST_F(WordCombatPower, LifeStunsAndDeathKills)
{
    mCombat->SetActiveCombat();
    AddTarget(8);
    Place({ Word(3, WC::cxLife), Attack(2) });
    mCombat->ClickActButton();
    EXPECT_EQ(Enemy(0)->mStunTimer, 540);
    EXPECT_TRUE(HasLine("Life Element: Enemy Stunned"));
    EXPECT_EQ(Enemy(0)->mHP, 3);
    EXPECT_EQ(Enemy(0)->mHurtTimer, 30);
    EXPECT_EQ(Enemy(0)->mBarEaseTick, 0);
    EXPECT_FLOAT_EQ(Enemy(0)->mBarEaseTarget, 3.0f / 8.0f);
    EXPECT_FALSE(mCombat->IsEnemyDying());

    Place({ Word(9, 0), Attack(1) });
    mCombat->ClickActButton();
    EXPECT_EQ(Enemy(0)->mHP, 0);
    EXPECT_FLOAT_EQ(Enemy(0)->mBarEaseTarget, 0.0f);
    EXPECT_TRUE(mCombat->IsEnemyDying());
    EXPECT_EQ(mCombat->GetDeathCountdown(), 40);
    EXPECT_TRUE(Played("Combat|MonsterDie"));
}

TEST_F(WordCombatPower, DefendGainsShieldsWithOneLifeAmongThem)
{
    mCombat->SetActiveCombat();
    AddTarget();
    Place({ Word(1, WC::cxLife), And(), Word(1, WC::cxFire), And(), Word(1, WC::cxFire), Defend(2) });
    EXPECT_EQ(mCombat->GetPreviewedPower(), 4);
    mCombat->ClickActButton();
    // Guard 2 + 2 (length), each with life and fire; then one more fire shield.
    int tLife = 0;
    int tFireOnly = 0;
    for (BirchLinkedListEntry* rEntry = mCombat->GetShields()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const uint8_t tElements = static_cast<PlayerUIObject*>(rEntry->rData)->mElements;
        if (tElements & WC::cxLife) tLife++;
        if (tElements == WC::cxFire) tFireOnly++;
    }
    EXPECT_EQ(mCombat->GetShields()->GetListSize(), 5);
    EXPECT_EQ(tLife, 1);
    EXPECT_EQ(tFireOnly, 4);
    EXPECT_TRUE(HasLine("Total Guard: 4"));
    EXPECT_EQ(Enemy(0)->mHP, 100);
}

TEST_F(WordCombatPower, ActingNeedsAnActionCardAndATarget)
{
    mCombat->SetTurnCombat();
    Place({ Word(3, WC::cxFire), Attack(2) });
    EXPECT_EQ(mCombat->ComputeActionPower(false), 0);
    mCombat->ClickActButton();
    EXPECT_EQ(mCombat->GetEnemyTime(), 0);
    EXPECT_NE(mCombat->GetSentenceCard(WC::cxActionSlot), nullptr);

    AddTarget();
    mCombat->ClickActButton();
    EXPECT_EQ(mCombat->GetEnemyTime(), 30);
    EXPECT_EQ(Enemy(0)->mHP, 100 - 5);
    // The cards fly to the discard pile.
    EXPECT_EQ(mCombat->GetDiscardPile()->GetListSize(), 2);
}

TEST_F(WordCombatPower, HugeSeveritiesSaturate)
{
    mCombat->SetActiveCombat();
    AddTarget();
    mCombat->RegisterWeaknessToLastEnemy(6, 2147483647);
    Place({ Word(2147483647, WC::cxDeath), And(), Word(2147483647, WC::cxDeath), Attack(2147483647) });
    EXPECT_EQ(mCombat->GetPreviewedPower(), 2147483647);
    mCombat->ClickActButton();
    EXPECT_EQ(Enemy(0)->mHP, 0);

    mCombat->Initialize();
    AddTarget();
    Place({ Attack(), Defend(2147483647) });
    EXPECT_EQ(mCombat->GetPreviewedPower(), 2147483647);
    mCombat->ClickActButton();
    EXPECT_EQ(mCombat->GetShields()->GetListSize(), 15);
}

} // namespace
