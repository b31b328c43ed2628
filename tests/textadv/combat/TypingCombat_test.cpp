// The typing duel's rules without drawing: word choice, typed letters, turn timing
// by difficulty, impacts, the death countdown, the closing sequences and a second
// combat on the same object.
#include "TypingCombatFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using ktest::TypingCombatTest;

// Seven words with seven different first letters, more than the five a ring takes. Which ones land
// in the ring depends on rand(), so tests that type from this pool read the word back from the
// choices first.
const std::vector<std::string> cxDistinct = { "ant", "bee", "cat", "dog", "eel", "fox", "gnu" };
// Five words with five different first letters exactly fill the ring, so a test can type chosen
// words from this pool whatever order rand() gives them.
const std::vector<std::string> cxFiveLetters = { "apple", "bread", "cider", "dates", "eggs" };

// Choosing happens inside BeginPlayerAttackTurn, so no tick is run here and no enemy is needed.
// The expected size is the number of different first letters in the pool, up to five: ant, bee,
// axe, bat and arm share a and b, which gives 2.
TEST_F(TypingCombatTest, WordChoiceKeepsFirstLettersDistinct)
{
    struct Case
    {
        const char* mLabel;
        std::vector<std::string> mPool;
        size_t mExpected;
    };
    const Case cxCases[] = {
        { "one first letter gives one choice", { "ant", "axe", "arm", "ape", "art", "ash" }, 1 },
        { "distinct letters give five", cxDistinct, 5 },
        { "two first letters give two", { "ant", "bee", "axe", "bat", "arm" }, 2 },
    };
    for (const Case& rCase : cxCases) {
        // Several seeds vary the draw, since a pool with repeated first letters could come out
        // right by luck in a single order.
        for (unsigned tSeed = 1; tSeed <= 5; tSeed++) {
            SCOPED_TRACE(std::string(rCase.mLabel) + " seed " + std::to_string(tSeed));
            srand(tSeed);
            StartCombat(rCase.mPool, {});
            mCombat->BeginPlayerAttackTurn();
            const std::vector<std::string> tChoices = Names(mCombat->GetChoices());
            EXPECT_EQ(tChoices.size(), rCase.mExpected);
            std::set<char> tFirsts;
            for (const std::string& rWord : tChoices) tFirsts.insert(rWord[0]);
            // The set folds equal first letters together, so the sizes match only if no two chosen
            // words start alike. That matters because the first typed letter is what selects a
            // word.
            EXPECT_EQ(tFirsts.size(), tChoices.size());
        }
    }
}

TEST_F(TypingCombatTest, ShortPoolKeepsTheLastRingAndItsCompletedWords)
{
    // The defend pool holds three words, too few for a ring of five, while the attack pool fills
    // one.
    StartCombat(cxDistinct, { "yes", "no", "up" });
    FinishSetUp();
    const std::vector<std::string> tRing = Names(mCombat->GetChoices());
    ASSERT_EQ(tRing.size(), 5u);
    TypeWord(tRing[0]);
    ASSERT_EQ(Names(mCombat->GetCompleted()), std::vector<std::string>{ tRing[0] });

    // Starting the defend turn with the short pool leaves both lists as they were: the four attack
    // words still untyped, in their old order, and the one completed word.
    mCombat->BeginPlayerDefendTurn();
    EXPECT_EQ(Names(mCombat->GetChoices()), std::vector<std::string>(tRing.begin() + 1, tRing.end()));
    EXPECT_EQ(Names(mCombat->GetCompleted()), std::vector<std::string>{ tRing[0] });
}

TEST_F(TypingCombatTest, TypedLettersAreComparedByteForByte)
{
    // Five different first bytes put the whole pool in the ring, so "Apple" is certainly on offer
    // when the lower-case a is refused.
    StartCombat({ "Apple", "bear", "cow", "deer", "elk" }, {});
    FinishSetUp();
    ASSERT_EQ(mCombat->GetChoices()->GetListSize(), 5);

    // The keyboard types lower case; "Apple" begins with an upper-case byte.
    TypeLetter('a');
    EXPECT_EQ(mCombat->GetSelectedWord(), -1);
    // At the default difficulty of 1 the turn timer waits for the first accepted letter. The
    // refused key must therefore leave the clock stopped as well as select nothing.
    EXPECT_FALSE(mCombat->IsTimerRunning());
    EXPECT_FALSE(Played("World|ButtonClick"));

    TypeLetter('b');
    EXPECT_EQ(mCombat->GetSelectedWord(), SlotOf("bear"));
    EXPECT_EQ(mCombat->GetLettersTyped(), 1);
    EXPECT_TRUE(mCombat->IsTimerRunning());
    EXPECT_TRUE(Played("World|ButtonClick"));
    EXPECT_EQ(mCombat->GetFlyingLetters()->GetListSize(), 1);

    // A wrong letter costs nothing; the right ones complete the word.
    TypeLetter('x');
    EXPECT_EQ(mCombat->GetLettersTyped(), 1);
    TypeWord("ea");
    EXPECT_EQ(mCombat->GetLettersTyped(), 3);
    TypeLetter('r');
    EXPECT_TRUE(Played("Combat|Impact_Strike"));
    // Completing a word clears the selection and moves the word from the choices to the completed
    // list, so the ring drops from five to four and later slot numbers shift.
    EXPECT_EQ(mCombat->GetSelectedWord(), -1);
    EXPECT_EQ(Names(mCombat->GetCompleted()), std::vector<std::string>{ "bear" });
    EXPECT_EQ(mCombat->GetChoices()->GetListSize(), 4);
    EXPECT_EQ(SlotOf("bear"), -1);
}

TEST_F(TypingCombatTest, TurnTimingFollowsTheDifficulty)
{
    struct Case
    {
        int mDifficulty;
        int mLength;
        bool mRunning;
        int mTimerAfterTenTicks;
    };
    // Difficulty 0 gives the long turn, and from 2 upwards the timer runs without waiting for a
    // letter. Values outside the range act like the nearest end: 7 behaves as 2 and -3 as 0.
    const Case cxCases[] = { { 0, 330, false, 0 }, { 1, 210, false, 0 }, { 2, 210, true, 10 }, { 7, 210, true, 10 },
                             { -3, 330, false, 0 } };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE("difficulty " + std::to_string(rCase.mDifficulty));
        StartCombat(cxDistinct, cxDistinct, rCase.mDifficulty);
        FinishSetUp();
        EXPECT_EQ(mCombat->GetTurnLength(), rCase.mLength);
        EXPECT_EQ(mCombat->IsTimerRunning(), rCase.mRunning);
        Step(10);
        EXPECT_EQ(mCombat->GetTurnTimer(), rCase.mTimerAfterTenTicks);
        // The ring's own tick count advances even while the turn timer waits for a first letter,
        // so it reaches 10 in all the cases.
        EXPECT_EQ(mCombat->GetRingTicks(), 10);
    }
}

TEST_F(TypingCombatTest, LettersOnTheTickTimeRunsOutAreIgnored)
{
    // TypeLetter presses on one tick and releases on the next. After 208 quiet ticks the press
    // falls on tick 209 of 210 and still counts; after 209 it falls on tick 210, where the end of
    // the turn comes first.
    for (const int tQuietTicks : { 208, 209 }) {
        SCOPED_TRACE(tQuietTicks);
        StartCombat({ "bee", "cat", "dog", "eel", "fox" }, cxDistinct, 2);
        FinishSetUp();
        Step(tQuietTicks);
        TypeLetter('b');
        if (tQuietTicks == 208) {
            EXPECT_NE(mCombat->GetSelectedWord(), -1);
        } else {
            EXPECT_EQ(mCombat->GetSelectedWord(), -1);
            EXPECT_TRUE(mCombat->IsResultsRunning());
            // 140 ticks is the results length with no completed word. Each completed word adds 25,
            // which is how three words reach 215 in the strike test.
            EXPECT_EQ(mCombat->GetResultsLength(), 140);
        }
    }
}

TEST_F(TypingCombatTest, ImpactFormulas)
{
    struct Case
    {
        int mAttack;
        int mDefense;
        int mSum;
        int mDamage;
    };
    // The sum acts as tenths of the attack: 5 with a sum of 24 gives a blow of 12, and a defence
    // of 1 leaves 11. The result never falls below 1, even against a defence of 100, and the last
    // case must stop at the largest int instead of wrapping.
    const Case cxAttacks[] = { { 5, 1, 0, 1 }, { 5, 1, 24, 11 }, { 5, 100, 24, 1 }, { 2147483647, -5, 24, 2147483647 } };
    for (const Case& rCase : cxAttacks) {
        EXPECT_EQ(TypingCombat::ComputeAttackDamage(rCase.mAttack, rCase.mDefense, rCase.mSum), rCase.mDamage);
    }
    // Each point of the sum blocks 5 % of the attack, up to 75 %. A sum of 8 blocks 40 % of 10 and
    // leaves 6; a sum of 24 would block 120 %, but the cap leaves 2.5, cut to 2. Zero and negative
    // attacks still cost 1.
    const Case cxDefends[] = { { 4, 0, 0, 4 }, { 10, 0, 24, 2 }, { 10, 0, 8, 6 }, { 0, 0, 0, 1 }, { -9, 0, 0, 1 } };
    for (const Case& rCase : cxDefends) {
        EXPECT_EQ(TypingCombat::ComputeDefendTaken(rCase.mAttack, rCase.mSum), rCase.mDamage);
    }
}

TEST_F(TypingCombatTest, ThreeFiveLetterWordsStrikeAndDefend)
{
    // Difficulty 0 gives 330 ticks from the first accepted letter, ample for fifteen letters at
    // two ticks each.
    StartCombat(cxFiveLetters, cxFiveLetters, 0);
    mCombat->SetPlayerStats(20, 20, 5, 3, 7, nullptr);
    mCombat->RegisterEnemy(50, 10, 1, "Root/Images/Missing");
    FinishSetUp();
    for (const char* rWord : { "apple", "bread", "cider" }) {
        if (SlotOf(rWord) != -1) TypeWord(rWord);
    }
    ASSERT_EQ(mCombat->GetCompleted()->GetListSize(), 3);

    // The turn runs out, then the impact comes at results tick 25 x 3 + 50.
    while (!mCombat->IsResultsRunning()) Step();
    EXPECT_EQ(mCombat->GetResultsLength(), 215);
    Step(124);
    EXPECT_EQ(Enemy(0)->mHP, 50);
    Played("Combat|Impact_Pierce");
    Step();
    EXPECT_TRUE(Played("Combat|Impact_Pierce"));
    // The three words sum to 24, so the blow is 5 x 2.4 = 12, less the enemy's defence of 1: 50 -
    // 11 = 39.
    EXPECT_EQ(Enemy(0)->mHP, 39);
    EXPECT_EQ(Enemy(0)->mHurtTimer, 30);
    EXPECT_STREQ(mCombat->GetBonusText(), "Attack Bonus: 240%");
    EXPECT_STREQ(mCombat->GetTotalText(), "Total: 11 (1 Defended)");

    // The defend turn follows; the same three words defend 75 % of 10.
    Step(215 - 125);
    // The 90 ticks left of the 215 finish the results, and the phase then changes to defending by
    // itself. The pre-turn ticks must pass before letters are typed.
    ASSERT_FALSE(mCombat->IsAttackPhase());
    Step(TypingCombat::cxPreTurnTicks);
    for (const char* rWord : { "apple", "bread", "cider" }) {
        if (SlotOf(rWord) != -1) TypeWord(rWord);
    }
    while (!mCombat->IsResultsRunning()) Step();
    Step(125);
    EXPECT_EQ(mCombat->GetPlayerHP(), 18);
    // The text shows the bonus before the cap, 24 x 5 %, although the damage taken was worked out
    // with 75 %.
    EXPECT_STREQ(mCombat->GetBonusText(), "Defense Bonus: 120%");
    EXPECT_STREQ(mCombat->GetTotalText(), "Taken: 2 (Defended 8)");
}

TEST_F(TypingCombatTest, NoWordsStillDealOneAndTakeTheWholeAttack)
{
    // Difficulty 2 is needed because nothing is typed: at 0 or 1 the timer would wait for a first
    // letter and the turn would never end.
    StartCombat(cxDistinct, cxDistinct, 2);
    mCombat->SetPlayerStats(20, 20, 5, 3, 7, nullptr);
    mCombat->RegisterEnemy(50, 3, 9, "Root/Images/Missing");
    mCombat->RegisterEnemy(50, 4, 9, "Root/Images/Missing");
    FinishSetUp();
    Step(210 + 140);
    EXPECT_EQ(Enemy(0)->mHP, 49);
    // 5 x 0% against a defence of 9: nothing of the blow to stop, and 1 dealt all the same.
    EXPECT_STREQ(mCombat->GetTotalText(), "Total: 1 (minimum, 0 Defended)");
    Step(TypingCombat::cxPreTurnTicks + 210 + 140);
    // Both enemies strike, 3 + 4 = 7, so 20 falls to 13. The player's defence of 3 takes nothing
    // off; typed words are what reduce the damage.
    EXPECT_EQ(mCombat->GetPlayerHP(), 13);
    EXPECT_STREQ(mCombat->GetTotalText(), "Taken: 7 (Defended 0)");
}

TEST_F(TypingCombatTest, DyingEnemyBlinksSoundsOnItsThirdCountdownTickAndGoes)
{
    StartCombat(cxDistinct, cxDistinct, 2);
    mCombat->RegisterEnemy(1, 2, 0, "Root/Images/Missing");
    mCombat->RegisterEnemy(3, 2, 0, "Root/Images/Missing");
    // Kept as a pointer because slots are positions in the list: once the first enemy is removed,
    // this one moves from slot 1 to slot 0.
    CombatEnemyPack* rSecond = Enemy(1);
    FinishSetUp();
    // With no words typed the impact comes at results tick 50, and the minimum damage of 1 is
    // enough to kill the first enemy.
    Step(210 + 50);
    ASSERT_EQ(Enemy(0)->mHP, 0);
    EXPECT_EQ(mCombat->GetDeathCountdown(), 40);

    // The 30 hurt ticks run out before the death countdown starts to move, so it still stands at
    // 40 here.
    Step(30);
    EXPECT_EQ(Enemy(0)->mHurtTimer, 0);
    EXPECT_EQ(mCombat->GetDeathCountdown(), 40);
    Played("Combat|MonsterDie");
    Step(2);
    EXPECT_FALSE(Played("Combat|MonsterDie"));
    Step();
    EXPECT_TRUE(Played("Combat|MonsterDie"));
    // 3 + 36 = 39 countdown ticks have now passed and the dead enemy is still listed; the fortieth
    // removes it.
    Step(36);
    EXPECT_EQ(mCombat->GetEnemies()->GetListSize(), 2);
    const int tResultsTick = mCombat->GetResultsTick();
    Step();
    EXPECT_EQ(mCombat->GetEnemies()->GetListSize(), 1);
    EXPECT_EQ(Enemy(0), rSecond);
    // The countdown held the results sequence.
    EXPECT_EQ(mCombat->GetResultsTick(), tResultsTick);
}

TEST_F(TypingCombatTest, DefeatIsCheckedBeforeVictory)
{
    StartCombat(cxDistinct, cxDistinct);
    mCombat->SetPlayerStats(0, 20, 5, 3, 7, nullptr);
    FinishSetUp(false);
    EXPECT_EQ(mCombat->GetCombatState(), TypingCombat::cxStateDefeat);
}

TEST_F(TypingCombatTest, ClosingSequencesResolveAfterTheirClosingTicks)
{
    struct Case
    {
        int mPlayerHP;
        bool mWithEnemy;
        int mState;
        const char* mMusic;
    };
    const Case cxCases[] = { { 20, false, TypingCombat::cxStateVictory, "CombatVictory" },
                             { 0, true, TypingCombat::cxStateDefeat, "DesolateShort" } };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mMusic);
        for (int tRound = 0; tRound < 2; tRound++) {
            SCOPED_TRACE(tRound);
            // Silence first, or music left from the previous round could satisfy the check before
            // this round starts its own.
            mAudio->StopAllMusic();
            // The second round on the same object plays its intro and music again.
            StartCombat(cxDistinct, cxDistinct, 2);
            EXPECT_EQ(mCombat->GetCombatState(), TypingCombat::cxStateIntro);
            EXPECT_EQ(mCombat->GetSequenceTimer(), 0);
            mCombat->SetPlayerStats(rCase.mPlayerHP, 20, 5, 3, 7, nullptr);
            if (rCase.mWithEnemy) mCombat->RegisterEnemy(5, 1, 1, "Root/Images/Missing");
            mCombat->BeginPlayerAttackTurn();
            Step(TypingCombat::cxIntroTicks);
            EXPECT_EQ(mCombat->GetCombatState(), TypingCombat::cxStateRunning);
            // The outcome is decided on the first tick after the intro, and the music follows one
            // tick later. The resolution stays 0 until cxClosingTicks more ticks have passed, then
            // takes the same value as the state.
            Step();
            EXPECT_EQ(mCombat->GetCombatState(), rCase.mState);
            EXPECT_FALSE(MusicIs(rCase.mMusic));
            Step();
            EXPECT_TRUE(MusicIs(rCase.mMusic));
            Step(TypingCombat::cxClosingTicks - 1);
            EXPECT_EQ(mCombat->GetCombatResolution(), 0);
            Step();
            EXPECT_EQ(mCombat->GetCombatResolution(), rCase.mState);
        }
    }
}

TEST_F(TypingCombatTest, SecondCombatRestartsTheIntroAndKeepsTheDifficulty)
{
    mCombat->SetDifficulty(0);
    StartCombat(cxDistinct, cxDistinct, 0);
    FinishSetUp();
    Step(5);
    // Called in mid-turn on purpose: Initialize must reset the sequence and empty the word lists,
    // yet leave the difficulty alone.
    mCombat->Initialize();
    EXPECT_EQ(mCombat->GetCombatState(), TypingCombat::cxStateIntro);
    EXPECT_EQ(mCombat->GetSequenceTimer(), 0);
    EXPECT_EQ(mCombat->GetRingTicks(), 0);
    EXPECT_EQ(mCombat->GetDifficulty(), 0);
    EXPECT_EQ(mCombat->GetAttackPool()->GetListSize(), 0);
    EXPECT_EQ(mCombat->GetChoices()->GetListSize(), 0);
    mCombat->RegisterAttackWord("ant");
    mCombat->BeginPlayerAttackTurn();
    // The turn length of 330 shows that the kept difficulty of 0 is really applied to the new
    // combat's first turn.
    EXPECT_EQ(mCombat->GetTurnLength(), 330);
}

TEST_F(TypingCombatTest, RegistrationChecksAndPlayerStats)
{
    mCombat->Initialize();
    // An enemy needs at least 1 HP and a non-null image path. A path that finds no image is
    // accepted, as other tests here rely on.
    mCombat->RegisterEnemy(0, 1, 1, "Root/Images/Missing");
    mCombat->RegisterEnemy(5, 1, 1, nullptr);
    EXPECT_EQ(mCombat->GetEnemies()->GetListSize(), 0);
    mCombat->RegisterEnemy(5, 7, 2, "Root/Images/TxtAdv/UI/CombatWordBorderCard");
    ASSERT_EQ(mCombat->GetEnemies()->GetListSize(), 1);
    EXPECT_EQ(Enemy(0)->mHPMax, 5);
    EXPECT_EQ(Enemy(0)->mAttack, 7);
    EXPECT_EQ(Enemy(0)->mDefense, 2);
    EXPECT_NE(Enemy(0)->rImage, nullptr);
    EXPECT_EQ(Enemy(0)->mStunTimer, 0);
    EXPECT_EQ(Enemy(0)->mChosenAttack, -1);

    // Current HP is stored as given, even below zero, so a combat can begin already lost. The
    // other four numbers are raised to at least 1.
    mCombat->SetPlayerStats(-4, 0, -2, 0, -9, "Root/Images/Missing");
    EXPECT_EQ(mCombat->GetPlayerHP(), -4);
    EXPECT_EQ(mCombat->GetPlayerHPMax(), 1);
    EXPECT_EQ(mCombat->GetPlayerAttack(), 1);
    EXPECT_EQ(mCombat->GetPlayerDefense(), 1);
    EXPECT_EQ(mCombat->GetPlayerFifth(), 1);
    EXPECT_EQ(mCombat->GetPlayerPortrait(), nullptr);
    EXPECT_TRUE(mCombat->AreResourcesReady());
}

TEST_F(TypingCombatTest, RingOpensOverFifteenTicks)
{
    struct Case
    {
        int mTicks;
        float mRadius;
        float mScale;
    };
    const Case cxCases[] = { { 0, 0.0f, 0.5f }, { 15, 150.0f, 1.0f }, { 400, 150.0f, 1.0f } };
    for (const Case& rCase : cxCases) {
        EXPECT_FLOAT_EQ(TypingCombat::ComputeRingRadius(rCase.mTicks), rCase.mRadius);
        EXPECT_FLOAT_EQ(TypingCombat::ComputeRingScale(rCase.mTicks), rCase.mScale);
    }
    // Halfway through only the bounds are checked, which leaves the shape of the opening curve
    // free.
    EXPECT_GT(TypingCombat::ComputeRingRadius(7), 0.0f);
    EXPECT_LT(TypingCombat::ComputeRingRadius(7), 150.0f);
}

TEST_F(TypingCombatTest, CompletedWordRespacesTheRing)
{
    StartCombat(cxDistinct, cxDistinct);
    FinishSetUp();
    // The ring must be fully open, since the expected positions below use the full radius of 150.
    Step(TypingCombat::cxRingOpenTicks);
    const float tStep5 = 360.0f / 5.0f * TypingCombat::cxDegrees;
    EXPECT_NEAR(mCombat->ComputeAnchorY(1) - mCombat->GetRingCentreY(),
                sinf(mCombat->GetRingAngle() + tStep5) * 150.0f, 0.01f);
    TypeWord(Names(mCombat->GetChoices())[0]);
    // Four words stand 90 degrees apart instead of 72. The ring angle is read again after typing,
    // so any change during those ticks is taken into account.
    const float tStep4 = 360.0f / 4.0f * TypingCombat::cxDegrees;
    EXPECT_NEAR(mCombat->ComputeAnchorY(1) - mCombat->GetRingCentreY(),
                sinf(mCombat->GetRingAngle() + tStep4) * 150.0f, 0.01f);
    // With four words left the last slot is 3, so slot 4 is out of range and yields 0 for both
    // coordinates.
    EXPECT_EQ(mCombat->ComputeLetterX(4, 0), 0.0f);
    EXPECT_EQ(mCombat->ComputeLetterY(4, 0), 0.0f);
}

} // namespace
