// How sentences resolve: sums, bonuses and weaknesses and the order the breakdown
// lists them in, death and life, the turn-mode extras of water, wind and earth and
// the notices they raise, guards, and cards of no element.
#include "WordCombatFixture.h"

#include "textadv/wordcards/IndicatorPack.h"
#include "textadv/wordcards/PlayerUIObject.h"

#include <cstdlib>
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
    struct WordSpec
    {
        int mSeverity;
        uint8_t mElements;
        const char* mWord;
    };
    struct Case
    {
        const char* mLabel;
        bool mTurnMode;
        // Placed in this order: slots 4, 2, 0, then 7 after the action card and "of".
        std::vector<WordSpec> mWords;
        int mAttackSeverity;
        std::vector<std::pair<int, int>> mWeaknesses;
        int mDamage;
        // The whole breakdown, in the order it is shown.
        std::vector<std::string> mLines;
    };
    const Case cxCases[] = {
        // 1 + 2 + 2 (water) + 1 (second water) + 3 (weakness once) + 1 (length).
        { "two waters against weakness 3", false, { { 2, WC::cxWater, "rain" }, { 2, WC::cxWater, "tide" } }, 1, { { 2, 3 } }, 10,
          { "+2 tide", "+2 rain", "+1 strike", "+1 Water Set (2 cards)", "+3 Water Weakness", "+1 Sentence Length", "Total Damage: 10" } },
        { "two fires in active time", false, { { 2, WC::cxFire, "ember" }, { 2, WC::cxFire, "flame" } }, 1, {}, 7,
          { "+2 flame", "+2 ember", "+1 strike", "+1 Fire Set (2 cards)", "+1 Sentence Length", "Total Damage: 7" } },
        // A set of three: a point for each card past the first. 6 + 1 + 2 + 2 (length).
        { "three waters", false, { { 2, WC::cxWater, "rain" }, { 2, WC::cxWater, "tide" }, { 2, WC::cxWater, "wave" } }, 1, {},
          11, { "+2 wave", "+2 tide", "+2 rain", "+1 strike", "+2 Water Set (3 cards)", "+2 Sentence Length", "Total Damage: 11" } },
        // The fire special bonus counts only in turn mode.
        { "two fires in turn mode", true, { { 2, WC::cxFire, "ember" }, { 2, WC::cxFire, "flame" } }, 1, {}, 8,
          { "+2 flame", "+2 ember", "+1 strike", "+1 Fire Set (2 cards)", "+1 Fire Special Bonus", "+1 Sentence Length",
            "Total Damage: 8" } },
        // (6 + 1) x 1.5 = 10.5, truncated.
        { "death of seven", false, { { 6, WC::cxDeath, "doom" } }, 1, {}, 10,
          { "+6 doom", "+1 strike", "+3 Death Element (+50%)", "Total Damage: 10" } },
        { "a two-bit card adds nothing", false, { { 5, WC::cxFire | WC::cxWater, "steam" }, { 2, WC::cxEarth, "stone" } }, 1,
          { { 1, 9 } }, 4, { "+2 stone", "+0 steam", "+1 strike", "+1 Sentence Length", "Total Damage: 4" } },
        { "bit 64 adds nothing", false, { { 5, 64, "void" }, { 2, WC::cxEarth, "stone" } }, 1, {}, 4,
          { "+2 stone", "+0 void", "+1 strike", "+1 Sentence Length", "Total Damage: 4" } },
        // Slots in order; bonuses and weaknesses list water before fire. 4 + 1 + 1 + 1 + 2 + 3 + 3 (length).
        { "fire and water twice each", false,
          { { 1, WC::cxFire, "ember" }, { 1, WC::cxWater, "rain" }, { 1, WC::cxFire, "flame" }, { 1, WC::cxWater, "tide" } }, 1,
          { { 1, 2 }, { 2, 3 } }, 15,
          { "+1 flame", "+1 rain", "+1 ember", "+1 strike", "+1 tide", "+1 Water Set (2 cards)", "+1 Fire Set (2 cards)", "+3 Water Weakness",
            "+2 Fire Weakness", "+3 Sentence Length", "Total Damage: 15" } },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLabel);
        mCombat->Initialize();
        if (rCase.mTurnMode) mCombat->SetTurnCombat();
        else mCombat->SetActiveCombat();
        AddTarget();
        for (const std::pair<int, int>& rWeakness : rCase.mWeaknesses) {
            mCombat->RegisterWeaknessToLastEnemy(rWeakness.first, rWeakness.second);
        }
        std::vector<WordCard*> tCards;
        for (size_t i = 0; i < rCase.mWords.size() && i < 3; i++) {
            if (i > 0) tCards.push_back(And());
            tCards.push_back(Word(rCase.mWords[i].mSeverity, rCase.mWords[i].mElements, rCase.mWords[i].mWord));
        }
        tCards.push_back(Attack(rCase.mAttackSeverity));
        if (rCase.mWords.size() > 3) {
            tCards.push_back(Of());
            tCards.push_back(Word(rCase.mWords[3].mSeverity, rCase.mWords[3].mElements, rCase.mWords[3].mWord));
        }
        Place(tCards);
        EXPECT_EQ(mCombat->GetPreviewedPower(), rCase.mDamage);
        mCombat->ClickActButton();
        EXPECT_EQ(Enemy(0)->mHP, 100 - rCase.mDamage);
        EXPECT_EQ(BreakdownLines(), rCase.mLines);
        // Every line above the total tells points, and they add up to it.
        int tSum = 0;
        for (size_t i = 0; i + 1 < rCase.mLines.size(); i++) tSum += std::atoi(rCase.mLines[i].c_str() + 1);
        EXPECT_EQ(tSum, rCase.mDamage);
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

    // The same sentence defending previews every shield it gives: guard 2, length 1,
    // the repeated earth 1, and in turn mode one more earth shield.
    for (bool tTurnMode : { true, false }) {
        SCOPED_TRACE(tTurnMode);
        mCombat->Initialize();
        if (tTurnMode) mCombat->SetTurnCombat();
        else mCombat->SetActiveCombat();
        AddTarget();
        Place({ Word(5, WC::cxEarth), And(), Word(5, WC::cxEarth), Defend(2) });
        EXPECT_EQ(mCombat->GetPreviewedPower(), tTurnMode ? 5 : 4);
        mCombat->ClickActButton();
        EXPECT_EQ(mCombat->GetShields()->GetListSize(), tTurnMode ? 5 : 4);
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

TEST_F(WordCombatPower, TurnModeNoticesShowTheirAmountsAtTheirPlaces)
{
    struct Notice
    {
        std::string mText;
        float mX;
        float mY;
        int mFlags;
    };
    struct Case
    {
        const char* mLabel;
        std::vector<uint8_t> mWords;
        std::vector<Notice> mNotices;
    };
    // The enemy-progress numbers stand beside the attack bar of the one 40-pixel enemy
    // at 683, y = 63 + 16 - 0 + 5 - 22. Its bar, 300 right of the image's left edge,
    // would reach across the pane's right edge: it stands at 970 - 4 - 16 = 950, and the
    // numbers beside it come back inside the pane, 3 letters of 10 and a rim of 2 from
    // 966: x = 934. The bar is short: the amounts stand on two lines a line (20 high, 15 of
    // sinking, two rims and 2) apart, the top one 9 down (the pane's 3, 4 and a rim), and
    // each takes the free one nearest the bar's fill, the time taken back then the line
    // left above the first. Acting first gives the enemies its 30 ticks.
    // The bonus notices, twice the test face's 10 x 20 letters with a 2-pixel rim, stay 4
    // pixels inside the map's pane (2 to 970 across, 3 to 400 down) for the whole of their
    // 50-pixel rise: "+13 Earth Slowdown", 360 wide, is centred at 970 - 4 - 2 - 180 = 784
    // rather than 1100, and "+3 Free Draws", 44 high from 12 above its y, starts at
    // 400 - 4 - 32 = 364. Nor do they cover the enemy (its 40 x 40 figure at 663..703 x
    // 230..270, 4 pixels round) or a notice still shown: "+13 Earth Slowdown", from 62
    // above its y to 32 below, goes down to 338, and "+1 Earth Shields", 324 wide, up to
    // 192, centred 4 pixels inside the pane's edge at 804, below the "-13" beside the bar.
    const Case cxCases[] = {
        { "fire, fire, earth of earth",
          { WC::cxFire, WC::cxFire, WC::cxEarth, WC::cxEarth },
          { { "+30", 934.0f, 50.0f, 0 },
            { "+1 Fire Special Bonus", 295.0f, 384.0f, 24 },
            { "-13", 934.0f, 9.0f, 0 },
            { "+13 Earth Slowdown", 784.0f, 338.0f, 8 },
            { "+1 Earth Shields", 804.0f, 192.0f, 8 } } },
        { "water and wind",
          { WC::cxWater, WC::cxWind },
          { { "+30", 934.0f, 50.0f, 0 },
            { "+3 Free Draws", 834.0f, 364.0f, 8 },
            { "-15", 934.0f, 9.0f, 0 },
            // Started low enough that, rising 50, it stays below the five breakdown lines.
            { "+15 Water Slowdown", 295.0f, 234.0f, 24 } } },
    };
    Image("Root/Images/Test/Enemies/Wolf")->SetTrueSizes(40, 40);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLabel);
        mCombat->Initialize();
        mCombat->SetTurnCombat();
        mCombat->SetPlayerProperties(10, 10, 0);
        mCombat->RegisterEnemy(100, 100, "Root/Images/Test/Enemies/Wolf");
        mCombat->Finalize();
        Step(WC::cxFadeInTicks);
        std::vector<WordCard*> tCards;
        for (size_t i = 0; i < rCase.mWords.size() && i < 3; i++) {
            if (i > 0) tCards.push_back(And());
            tCards.push_back(Word(1, rCase.mWords[i]));
        }
        tCards.push_back(Attack());
        if (rCase.mWords.size() > 3) {
            tCards.push_back(Of());
            tCards.push_back(Word(1, rCase.mWords[3]));
        }
        Place(tCards);
        ClickRect(WC::GetActButton());
        ASSERT_EQ(mCombat->GetSentenceCard(WC::cxActionSlot), nullptr);

        std::vector<const IndicatorPack*> tShown;
        for (BirchLinkedListEntry* rEntry = mCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tShown.push_back(static_cast<const IndicatorPack*>(rEntry->rData));
        }
        ASSERT_EQ(tShown.size(), rCase.mNotices.size());
        for (size_t i = 0; i < tShown.size(); i++) {
            SCOPED_TRACE(rCase.mNotices[i].mText);
            EXPECT_STREQ(tShown[i]->mText, rCase.mNotices[i].mText.c_str());
            EXPECT_FLOAT_EQ(tShown[i]->mX, rCase.mNotices[i].mX);
            EXPECT_FLOAT_EQ(tShown[i]->mY, rCase.mNotices[i].mY);
            EXPECT_EQ(tShown[i]->mFlags, rCase.mNotices[i].mFlags);
        }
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
    Place({ Word(1, WC::cxLife, "bloom"), And(), Word(1, WC::cxFire, "ember"), And(), Word(1, WC::cxFire, "flame"), Defend(2) });
    EXPECT_EQ(mCombat->GetPreviewedPower(), 5);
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
    // The words lend their elements, not their points: the numbered lines add up to
    // the total, and the total is the shields gained.
    const std::vector<std::string> cxLines = { "flame: fire shields", "ember: fire shields", "bloom: one life shield", "+2 guard",
                                               "+1 Fire Set (2 cards)", "+2 Sentence Length", "Total Guard: 5" };
    EXPECT_EQ(BreakdownLines(), cxLines);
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
