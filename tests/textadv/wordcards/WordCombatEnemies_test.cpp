// Blows against the player (life shield, shields, hearts of odd hit points) and
// the enemy pass (weighted choice, stun, wind-up, the strike, slowdown, death).
#include "WordCombatFixture.h"

#include "textadv/wordcards/CombatEnemyAttackPack.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using ktest::WordCombatTest;
using WC = WordCombat;

// Tests how damage and enemy turns change a combat, calling AttackPlayer and UpdateEnemies
// directly instead of running the full tick. The first group builds a blow and a player by hand,
// lands the blow once and reads back hit points, hearts, shields and the list of falling tokens.
// The second group registers enemies and attacks, then calls the enemy pass a counted number of
// times and looks at the counters after each stage. Both groups work on the fixture's one combat,
// so a test that needs a fresh state calls Initialize first.
class WordCombatBlows : public WordCombatTest
{
protected:
    // The blow goes straight to AttackPlayer and is never chosen or wound up, so weight and
    // wind-up are just 1.
    CombatEnemyAttackPack Blow(int pDamage, bool pPiercing)
    {
        CombatEnemyAttackPack tAttack;
        tAttack.Initialize(1, pDamage, 1, pPiercing ? 1 : 0);
        return tAttack;
    }
    // A heart stands for two hit points, rounded up: 5 hit points give (5 + 1) / 2 = 3 hearts, the
    // last one half full. The hearts are added by hand because these tests never call Finalize.
    void Player(int pHP)
    {
        mCombat->SetPlayerProperties(pHP, 20, 0);
        mCombat->GainHearts((pHP + 1) / 2, true);
    }
};

TEST_F(WordCombatBlows, ShieldsAndHearts)
{
    struct Case
    {
        const char* mLabel;
        int mHP;
        std::vector<uint8_t> mShields;
        int mDamage;
        bool mPiercing;
        int mHPAfter;
        int mHeartsAfter;
        int mShieldsAfter;
        // The hearts that fall, in the order they fall, by their place in the row before the blow.
        std::vector<int> mFallenHearts;
    };
    // One shield stops one point, and hearts fall until the row fits the hit points left. In the
    // first row 3 of 5 points are stopped, 4 - 2 = 2 hit points remain, and one heart is enough
    // for them. Hit points may go below zero (3 - 50 = -47), while the heart row just ends empty.
    const Case cxCases[] = {
        { "5 against 3 shields", 4, { 0, 0, 0 }, 5, false, 2, 1, 0, { 1 } },
        { "2 against 3 shields", 4, { 0, 0, 0 }, 2, false, 4, 2, 1, {} },
        { "piercing ignores shields", 4, { 0, 0 }, 3, true, 1, 1, 2, { 1 } },
        { "life shield stops a piercing blow", 4, { 0, WC::cxLife, 0 }, 9, true, 4, 2, 2, {} },
        { "life shield stops an ordinary blow", 4, { WC::cxLife, WC::cxFire }, 9, false, 4, 2, 1, {} },
        // The others stop it between them: the life shield stands for a piercing blow.
        { "others stop an ordinary blow first", 4, { 0, WC::cxLife, WC::cxFire, 0 }, 3, false, 4, 2, 1, {} },
        // An odd count loses its half heart on the first point.
        { "odd 5 takes 1", 5, {}, 1, false, 4, 2, 0, { 2 } },
        { "even 4 takes 1", 4, {}, 1, false, 3, 2, 0, {} },
        { "odd 3 takes 2", 3, {}, 2, false, 1, 1, 0, { 1 } },
        // Tail first, then the head, and so on in turn.
        { "even 8 takes 6", 8, {}, 6, false, 2, 1, 0, { 3, 0, 2 } },
        { "more than the hearts", 3, {}, 50, false, -47, 0, 0, { 1, 0 } },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLabel);
        // The combat is shared by all cases; without this, tokens still falling from the case
        // before would be counted again.
        mCombat->Initialize();
        Player(rCase.mHP);
        for (uint8_t tElements : rCase.mShields) mCombat->GainShield(tElements);
        // Remembers the heart objects themselves, since places in the list shift as soon as one
        // falls.
        std::vector<const void*> tRow;
        for (BirchLinkedListEntry* rEntry = mCombat->GetHearts()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tRow.push_back(rEntry->rData);
        }
        const CombatEnemyAttackPack tBlow = Blow(rCase.mDamage, rCase.mPiercing);
        mCombat->AttackPlayer(&tBlow);
        EXPECT_EQ(mCombat->GetPlayerHP(), rCase.mHPAfter);
        EXPECT_EQ(mCombat->GetHearts()->GetListSize(), rCase.mHeartsAfter);
        EXPECT_EQ(mCombat->GetShields()->GetListSize(), rCase.mShieldsAfter);
        const int tLostShields = static_cast<int>(rCase.mShields.size()) - rCase.mShieldsAfter;
        const int tLostHearts = (rCase.mHP + 1) / 2 - rCase.mHeartsAfter;
        // Each lost shield or heart must turn up once among the falling tokens, so none vanishes
        // or is listed twice.
        EXPECT_EQ(mCombat->GetFallingTokens()->GetListSize(), tLostShields + tLostHearts);
        std::vector<int> tFallen;
        for (BirchLinkedListEntry* rEntry = mCombat->GetFallingTokens()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            // Fallen shields are in the same list but not in the remembered row, so the search
            // skips them and keeps the hearts in falling order.
            const auto tPlace = std::find(tRow.begin(), tRow.end(), rEntry->rData);
            if (tPlace != tRow.end()) tFallen.push_back(static_cast<int>(tPlace - tRow.begin()));
        }
        EXPECT_EQ(tFallen, rCase.mFallenHearts);
    }
}

TEST_F(WordCombatBlows, ShieldsWithFewestElementsFallFirstAndTheRowHoldsFifteen)
{
    mCombat->GainShield(WC::cxFire | WC::cxWater);
    mCombat->GainShield(0);
    mCombat->GainShield(WC::cxEarth);
    // Two points take the plain shield (no element) and then the earth one (one element), though
    // the fire and water shield was gained first.
    const CombatEnemyAttackPack tBlow = Blow(2, false);
    mCombat->AttackPlayer(&tBlow);
    ASSERT_EQ(mCombat->GetShields()->GetListSize(), 1);
    EXPECT_EQ(static_cast<PlayerUIObject*>(mCombat->GetShields()->GetHead())->mElements, WC::cxFire | WC::cxWater);
    EXPECT_EQ(mCombat->GetShakeTimer(), 30);

    mCombat->Initialize();
    mCombat->GainShield(WC::cxWind);
    // The wind shield takes one of the fifteen places, so 14 of the 20 fit. The cap must turn away
    // new shields and not push out one already held.
    mCombat->AddShields(20);
    EXPECT_EQ(mCombat->GetShields()->GetListSize(), 15);
    bool tHasWind = false;
    for (BirchLinkedListEntry* rEntry = mCombat->GetShields()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tHasWind = tHasWind || static_cast<PlayerUIObject*>(rEntry->rData)->mElements == WC::cxWind;
    }
    EXPECT_TRUE(tHasWind);
    // Fallen tokens leave the screen and the list.
    for (int i = 0; i < 200; i++) mCombat->UpdateUIObjects();
    EXPECT_EQ(mCombat->GetFallingTokens()->GetListSize(), 0);
}

TEST_F(WordCombatBlows, HeartRowsAreCentredAndGainsCapped)
{
    mCombat->GainHearts(3, true);
    ASSERT_EQ(mCombat->GetHearts()->GetListSize(), 3);
    // Long enough for the hearts to finish sliding; positions read earlier would be somewhere on
    // the way.
    for (int i = 0; i < 100; i++) mCombat->UpdateUIObjects();
    // Hearts 40 apart, the row centred on the canvas; images are 16 x 16.
    std::vector<float> tXs;
    for (BirchLinkedListEntry* rEntry = mCombat->GetHearts()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tXs.push_back(static_cast<PlayerUIObject*>(rEntry->rData)->mX);
        EXPECT_FLOAT_EQ(static_cast<PlayerUIObject*>(rEntry->rData)->mY, 718.0f);
    }
    EXPECT_EQ(tXs, (std::vector<float>{ 631.0f, 671.0f, 711.0f }));

    // The limit applies to one gain and not to the row: the three hearts already there stay and
    // are counted on top. It also keeps a huge number from a script from creating a billion
    // tokens.
    mCombat->GainHearts(1000000000, false);
    EXPECT_EQ(mCombat->GetHearts()->GetListSize(), 3 + WC::cxMaxHeartGain);
}

class WordCombatEnemyPass : public WordCombatTest
{
protected:
    // The player has hit points to spare, so strikes don't end the fight. The enemy starts with no
    // attack; each test adds its own, and they go to the enemy registered last, so the order of
    // calls matters.
    void SetUp() override
    {
        WordCombatTest::SetUp();
        mCombat->SetPlayerProperties(1000, 1000, 0);
        mCombat->RegisterEnemy(50, 50, "Root/Images/Missing");
    }
};

TEST_F(WordCombatEnemyPass, ChoiceFollowsTheWeights)
{
    mCombat->RegisterAttackToLastEnemy(1, 1, 10, 0);
    mCombat->RegisterAttackToLastEnemy(3, 1, 20, 0);
    EXPECT_EQ(Enemy(0)->mAttackWeightTotal, 4);
    int tSecond = 0;
    for (int i = 0; i < 400; i++) {
        // Clearing the choice makes the next pass draw again. The pass that chooses does not yet
        // shorten the wind-up, which is why the full 10 or 20 is read below.
        Enemy(0)->mChosenAttack = -1;
        mCombat->UpdateEnemies(true);
        ASSERT_GE(Enemy(0)->mChosenAttack, 0);
        if (Enemy(0)->mChosenAttack == 1) {
            tSecond++;
            EXPECT_EQ(Enemy(0)->mWindUpLeft, 20);
        } else {
            EXPECT_EQ(Enemy(0)->mWindUpLeft, 10);
        }
        EXPECT_EQ(Enemy(0)->mStrikeLength, 20);
    }
    // A weight of 3 out of 4 gives about 300 of 400 draws. The margin of 40 is over four standard
    // deviations (about 8.7), so a fair choice will hardly leave it.
    EXPECT_GT(tSecond, 260);
    EXPECT_LT(tSecond, 340);
}

TEST_F(WordCombatEnemyPass, WindUpStrikeAndStun)
{
    mCombat->RegisterAttackToLastEnemy(1, 3, 4, 0);
    mCombat->UpdateEnemies(true);
    ASSERT_EQ(Enemy(0)->mChosenAttack, 0);
    // Without time the wind-up waits.
    mCombat->UpdateEnemies(false);
    EXPECT_EQ(Enemy(0)->mWindUpLeft, 4);
    for (int i = 0; i < 4; i++) mCombat->UpdateEnemies(true);
    EXPECT_FLOAT_EQ(Enemy(0)->mAttackProgress, 1.0f);
    // A strike once begun runs to its end without time.
    mCombat->UpdateEnemies(false);
    EXPECT_TRUE(Played("Combat|AttackMiss"));
    // One pass began the strike, these 18 follow and the next is the 20th, the whole strike
    // length. The damage lands on that last pass, which also clears the choice.
    for (int i = 0; i < 18; i++) mCombat->UpdateEnemies(false);
    EXPECT_EQ(mCombat->GetPlayerHP(), 1000);
    mCombat->UpdateEnemies(false);
    EXPECT_EQ(mCombat->GetPlayerHP(), 997);
    EXPECT_EQ(Enemy(0)->mChosenAttack, -1);

    // A stun holds the enemy and drops its choice.
    mCombat->UpdateEnemies(true);
    ASSERT_EQ(Enemy(0)->mChosenAttack, 0);
    // The third pass brings the timer to 0 but still chooses nothing; the enemy picks an attack
    // again in the pass after that.
    Enemy(0)->mStunTimer = 3;
    for (int i = 0; i < 3; i++) {
        mCombat->UpdateEnemies(true);
        EXPECT_EQ(Enemy(0)->mChosenAttack, -1);
    }
    EXPECT_EQ(Enemy(0)->mStunTimer, 0);
    mCombat->UpdateEnemies(true);
    EXPECT_EQ(Enemy(0)->mChosenAttack, 0);
}

TEST_F(WordCombatEnemyPass, SlowdownGivesWindUpBackOnce)
{
    mCombat->RegisterAttackToLastEnemy(1, 1, 100, 0);
    mCombat->RegisterEnemy(50, 50, "Root/Images/Missing");
    mCombat->RegisterAttackToLastEnemy(1, 1, 100, 0);
    mCombat->UpdateEnemies(true);
    for (int i = 0; i < 30; i++) mCombat->UpdateEnemies(true);
    ASSERT_EQ(Enemy(0)->mWindUpLeft, 70);
    mCombat->SetTurnCombat();
    // Two waters: 15 + 15 + 10.
    Place({ Word(1, WC::cxWater), And(), Word(1, WC::cxWater), Attack() });
    // Fills the pool from the placed sentence; the enemies feel it in the next pass.
    mCombat->ComputeActionPower(true);
    ASSERT_EQ(mCombat->GetSlowdownPool(), 40);
    mCombat->UpdateEnemies(true);
    // The pool is given back before the pass takes its tick, and never beyond the full wind-up: 70
    // + 40 is cut to 100, then 99. Both enemies get the whole 40; half of it would leave 70 + 20 -
    // 1 = 89.
    EXPECT_EQ(Enemy(0)->mWindUpLeft, 99);
    EXPECT_EQ(Enemy(1)->mWindUpLeft, 99);
    EXPECT_EQ(mCombat->GetSlowdownPool(), 0);
}

TEST_F(WordCombatEnemyPass, EnemiesWithoutAttacksStandStillAndTheDeadLeave)
{
    mCombat->RegisterEnemy(50, 50, "Root/Images/Missing");
    // Weight and wind-up are raised to at least 1, so a bad script value can't make the total zero
    // or negative.
    mCombat->RegisterAttackToLastEnemy(-5, 0, 0, 0);
    EXPECT_EQ(Enemy(1)->mAttackWeightTotal, 1);
    mCombat->UpdateEnemies(true);
    EXPECT_EQ(Enemy(0)->mChosenAttack, -1);
    EXPECT_EQ(Enemy(1)->mChosenAttack, 0);
    EXPECT_EQ(Enemy(1)->mWindUpLength, 1);

    mCombat->SetActiveCombat();
    // With one hit point left, the sentence is sure to kill the first enemy.
    Enemy(0)->mHP = 1;
    Place({ Word(5, 0), Attack() });
    mCombat->ClickActButton();
    ASSERT_TRUE(mCombat->IsEnemyDying());
    // The dying enemy holds the row: the second one's strike does not advance.
    const int tStrike = Enemy(1)->mStrikeTick;
    // Dying takes 40 passes: the enemy is still listed after 39 and gone after one more. The
    // second enemy winds up in a single pass, so if it were not held it would strike well within
    // this time.
    for (int i = 0; i < 39; i++) mCombat->UpdateEnemies(true);
    EXPECT_EQ(Enemy(1)->mStrikeTick, tStrike);
    EXPECT_EQ(mCombat->GetEnemies()->GetListSize(), 2);
    mCombat->UpdateEnemies(true);
    EXPECT_EQ(mCombat->GetEnemies()->GetListSize(), 1);
    EXPECT_FALSE(mCombat->IsEnemyDying());
}

} // namespace
