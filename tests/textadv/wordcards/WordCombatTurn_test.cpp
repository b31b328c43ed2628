// The running combat driven by pushed mouse clicks: turn-mode time costs, the
// draw meter, opening hands, placing, exchanging and taking back cards, the
// eleven-card hand, the ace card, healing, and the closing sequences.
#include "WordCombatFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using ktest::WordCombatTest;
using WC = WordCombat;

// Plays whole ticks of the combat, with clicks aimed at the rectangles the combat itself reports,
// and checks cards, time and phases after them. Tests prepare a mode, a player and an enemy, then
// either deal from a filled deck or put chosen cards straight into the hand or the sentence.
// Actions in turn mode add enemy time, which later ticks use up, so the number of ticks between
// two clicks is part of what is tested. Cards must come to rest before they are clicked, which is
// what Settle is for.
class WordCombatTurn : public WordCombatTest
{
protected:
    // A sturdy enemy that never strikes during a test, and a player with hearts.
    void Prepare(bool pTurnMode)
    {
        if (pTurnMode) mCombat->SetTurnCombat();
        else mCombat->SetActiveCombat();
        // Both sides need hit points: a combat without a living enemy or player goes to its
        // closing phase on the next tick.
        mCombat->SetPlayerProperties(10, 10, 0);
        mCombat->RegisterEnemy(500, 500, "Root/Images/Missing");
        mCombat->RegisterAttackToLastEnemy(1, 1, 100000, 0);
    }
    // A deck of words, connectors and action cards.
    void FillDeck(int pWords, int pAnds, int pOfs, int pAttacks, int pDefends)
    {
        // Words cycle through severities 1 to 3 and the six element bits. The cards go to the deck
        // alone; nothing is in the hand until a deal or until a test puts it there.
        for (int i = 0; i < pWords; i++) Word(1 + i % 3, static_cast<uint8_t>(1 << (i % 6)));
        for (int i = 0; i < pAnds; i++) And();
        for (int i = 0; i < pOfs; i++) Of();
        for (int i = 0; i < pAttacks; i++) Attack();
        for (int i = 0; i < pDefends; i++) Defend();
    }
    // Returns the first match in hand order, or null. A negative effect matches any effect, which
    // suits connectors and words.
    WordCard* HandCard(int pKind, int pEffect = -1)
    {
        for (BirchLinkedListEntry* rEntry = mCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
            if (rCard->GetCardType() == pKind && (pEffect < 0 || rCard->GetEffectType() == pEffect)) return rCard;
        }
        return nullptr;
    }
    // Lets card slides finish. In turn mode it also uses up to 60 ticks of enemy time, so the
    // costs of 15 and 30 are back at zero afterwards.
    void Settle() { Step(60); }
    bool InHand(const WordCard* pCard) const { return mCombat->GetHand()->IsElementOnList(pCard); }
};

TEST_F(WordCombatTurn, VictoryWithoutEnemiesAndDefeatWithoutHitPoints)
{
    struct Case
    {
        const char* mLabel;
        bool mEnemy;
        int mHP;
        int mPhase;
    };
    // When both sides are finished, defeat wins over victory.
    for (const Case& rCase : { Case{ "no enemy", false, 10, WC::cxPhaseVictory }, Case{ "no hit points", true, 0, WC::cxPhaseDefeat },
                               Case{ "both", false, -3, WC::cxPhaseDefeat } }) {
        SCOPED_TRACE(rCase.mLabel);
        mCombat->Initialize();
        mCombat->SetTurnCombat();
        if (rCase.mEnemy) mCombat->RegisterEnemy(5, 5, "Root/Images/Missing");
        mCombat->SetPlayerProperties(rCase.mHP, 10, 0);
        // Finalize starts the battle music but judges nothing; the phase is set by the first tick
        // and the closing music follows one tick later.
        mCombat->Finalize();
        EXPECT_TRUE(MusicIs("Doll|BattleTheme"));
        EXPECT_EQ(mCombat->GetPhase(), WC::cxPhaseNone);
        Step();
        EXPECT_EQ(mCombat->GetPhase(), rCase.mPhase);
        Step();
        EXPECT_TRUE(MusicIs("Doll|BattleThemeOutro"));
        // The result stays 0 through the whole closing time, so a caller that waits for it lets
        // the closing sequence play out.
        Step(WC::cxClosingTicks - 1);
        EXPECT_EQ(mCombat->GetCombatResolution(), 0);
        Step();
        EXPECT_EQ(mCombat->GetCombatResolution(), rCase.mPhase);
    }
}

TEST_F(WordCombatTurn, OpeningHands)
{
    struct Case
    {
        const char* mLabel;
        int mWords, mAnds, mOfs, mAttacks, mDefends;
        int mMin, mMax;
        bool mAttack, mConnector;
    };
    // A deal is seven cards, or the whole deck if it is smaller. The upper limit of nine leaves
    // room for an attack and a connector when the seven lack them; a deck that has neither stays
    // at exactly seven.
    const Case cxCases[] = {
        { "a mixed deck", 12, 3, 2, 3, 3, 7, 9, true, true },
        { "a rare attack and a rare connector", 20, 1, 0, 1, 2, 7, 9, true, true },
        { "words only", 12, 0, 0, 0, 0, 7, 7, false, false },
        { "a small deck", 5, 0, 0, 0, 0, 5, 5, false, false },
        { "defends are no attack", 10, 0, 0, 0, 5, 7, 7, false, false },
    };
    for (const Case& rCase : cxCases) {
        // The deal is random, so a rule that holds for one shuffle by luck is tried with several
        // seeds.
        for (unsigned tSeed = 1; tSeed <= 6; tSeed++) {
            SCOPED_TRACE(std::string(rCase.mLabel) + " seed " + std::to_string(tSeed));
            srand(tSeed);
            mCombat->Initialize();
            Prepare(true);
            FillDeck(rCase.mWords, rCase.mAnds, rCase.mOfs, rCase.mAttacks, rCase.mDefends);
            mCombat->ShuffleDeck();
            const int tHand = mCombat->GetHand()->GetListSize();
            EXPECT_GE(tHand, rCase.mMin);
            EXPECT_LE(tHand, rCase.mMax);
            // The dealt cards stay on the deck's list as well, so hand and draw pile together must
            // match its size; a difference means a card was lost or doubled.
            EXPECT_EQ(tHand + mCombat->GetDrawPile()->GetListSize(), mCombat->GetDeck()->GetListSize());
            EXPECT_EQ(HandCard(WordCard::cxKindAction, WordCard::cxEffectAttack) != nullptr, rCase.mAttack);
            EXPECT_EQ(HandCard(WordCard::cxKindAnd) != nullptr || HandCard(WordCard::cxKindOf) != nullptr, rCase.mConnector);
            // A set drops repeated places. If its size equals the hand and it runs from 0 to the
            // hand size less one, no two cards share a place and there is no gap.
            std::set<int> tPlaces;
            for (BirchLinkedListEntry* rEntry = mCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                tPlaces.insert(static_cast<WordCard*>(rEntry->rData)->GetAssignedIndex());
            }
            EXPECT_EQ(static_cast<int>(tPlaces.size()), tHand);
            EXPECT_EQ(*tPlaces.begin(), 0);
            EXPECT_EQ(*tPlaces.rbegin(), tHand - 1);
        }
    }
}

TEST_F(WordCombatTurn, HandPlacesAndSlots)
{
    // Places go outwards from the centre, odd ones to the right and even ones to the left. The
    // first step is 85 and later ones 93.5: place 3 is at 768 + 93.5 = 861.5.
    const float cxXs[] = { 683.0f, 768.0f, 598.0f, 861.5f, 504.5f, 955.0f, 411.0f, 1048.5f, 317.5f, 1142.0f, 224.0f };
    for (int i = 0; i < 11; i++) EXPECT_NEAR(WC::GetHandX(i), cxXs[i], 1e-3f) << i;
    EXPECT_FLOAT_EQ(WC::GetSlotRect(5).mXCenter, 807.0f);
    EXPECT_FLOAT_EQ(WC::GetSlotRect(3).mYCenter, 484.0f);
    // Six enemies are spaced as if there were five: the last of five columns on a width of 1366
    // has its centre at 1366 x 4.5 / 5 = 1229.4. No enemies count as one, which gives the centre
    // and avoids a division by zero.
    EXPECT_FLOAT_EQ(WC::GetEnemyX(6, 4), 1229.4f);
    EXPECT_FLOAT_EQ(WC::GetEnemyX(0, 0), 683.0f);
}

TEST_F(WordCombatTurn, TimeCostsInTurnMode)
{
    // A click takes two ticks; the second already spends one tick of enemy time.
    Prepare(true);
    WordCard* rFirst = Attack();
    WordCard* rSecond = Attack();
    WordCard* rDefend = Defend();
    // The cards go straight into the hand, without a deal, so that its contents are known. Places
    // and highlights then have to be worked out by hand.
    for (WordCard* rCard : { rFirst, rSecond, rDefend }) mCombat->GetHand()->AddElementAsTail("X", rCard);
    mCombat->PositionCardsInHand();
    mCombat->RecomputeHighlights();
    Settle();

    struct Case
    {
        const char* mLabel;
        WordCard* mCard;
        int mTime;
        bool mFree;
    };
    // Placing costs 15, less the tick already spent. Exchanging an action card for one of the same
    // effect is free, but a defend card in place of an attack costs the full 15 again. Settling
    // after each case brings the time back to zero, so costs do not add up.
    for (const Case& rCase : { Case{ "placing", rFirst, 14, false }, Case{ "attack for attack", rSecond, 0, true },
                               Case{ "defend for attack", rDefend, 14, false } }) {
        SCOPED_TRACE(rCase.mLabel);
        ClickCard(rCase.mCard);
        EXPECT_EQ(mCombat->GetSentenceCard(WC::cxActionSlot), rCase.mCard);
        EXPECT_EQ(mCombat->GetEnemyTime(), rCase.mTime);
        EXPECT_EQ(mCombat->IsFreeExchange(), rCase.mFree);
        Settle();
    }
    // Cards pushed out of the action slot go back to the hand and not to the discard pile.
    EXPECT_TRUE(InHand(rFirst));
    EXPECT_TRUE(InHand(rSecond));

    ClickRect(WC::GetActButton());
    // Acting costs 30, less the one tick spent.
    EXPECT_EQ(mCombat->GetEnemyTime(), 29);
    Settle();

    ClickRect(WC::GetShuffleButton());
    EXPECT_TRUE(mCombat->IsShuffling());
    // Shuffling costs the enemy 120 ticks but lasts 55. The release tick of the click is the first
    // of them, 53 more leave it running and the next one ends it.
    EXPECT_EQ(mCombat->GetShuffleLength(), 55);
    EXPECT_EQ(mCombat->GetEnemyTime(), 119);
    EXPECT_EQ(mCombat->GetHand()->GetListSize(), 0);
    Step(53);
    EXPECT_TRUE(mCombat->IsShuffling());
    Step();
    EXPECT_FALSE(mCombat->IsShuffling());
    // The card used by the action is shuffled in again, so all three cards of the deck come back.
    EXPECT_EQ(mCombat->GetHand()->GetListSize(), 3);
}

TEST_F(WordCombatTurn, FreeDrawsThenFifteenPerDraw)
{
    Prepare(true);
    FillDeck(20, 2, 1, 1, 1);
    mCombat->Finalize();
    Settle();
    // Cuts the opening hand to five, which leaves room for exactly four draws below the limit of
    // nine. The cards go back to the draw pile so that none are lost.
    while (mCombat->GetHand()->GetListSize() > 5) {
        WordCard* rCard = static_cast<WordCard*>(mCombat->GetHand()->GetTail());
        mCombat->GetHand()->RemoveElementP(rCard);
        mCombat->GetDrawPile()->AddElementAsTail("X", rCard);
    }
    // One wind card in turn mode gives three free draws.
    Place({ Word(1, WC::cxWind), Attack() });
    mCombat->ClickActButton();
    ASSERT_EQ(mCombat->GetFreeDraws(), 3);
    // Lets the 30 ticks of acting run out, so that any time seen below comes from the draws.
    Step(40);
    ASSERT_EQ(mCombat->GetEnemyTime(), 0);
    const int tHand = mCombat->GetHand()->GetListSize();
    for (int i = 0; i < 3; i++) {
        ClickRect(WC::GetDrawButton());
        EXPECT_EQ(mCombat->GetEnemyTime(), 0) << i;
    }
    EXPECT_EQ(mCombat->GetFreeDraws(), 0);
    // With the free draws used up, this one costs 15, of which one tick is spent.
    ClickRect(WC::GetDrawButton());
    EXPECT_EQ(mCombat->GetEnemyTime(), 14);
    EXPECT_EQ(mCombat->GetHand()->GetListSize(), tHand + 4);
    // The hand stops at nine.
    for (int i = 0; i < 5; i++) ClickRect(WC::GetDrawButton());
    // The fourth draw already filled the hand, 5 + 4 = 9, so none of these five clicks adds a
    // card.
    EXPECT_EQ(mCombat->GetHand()->GetListSize(), 9);
}

// Free draws a wind sentence gives add to those still left: two left and three more make five.
TEST_F(WordCombatTurn, WindsFreeDrawsAddToThoseLeft)
{
    Prepare(true);
    FillDeck(20, 2, 1, 1, 1);
    mCombat->Finalize();
    Settle();
    Place({ Word(1, WC::cxWind), Attack() });
    mCombat->ClickActButton();
    ASSERT_EQ(mCombat->GetFreeDraws(), 3);
    // Waits for the time of the action to pass before the draw button is used.
    Step(40);
    ClickRect(WC::GetDrawButton());
    ASSERT_EQ(mCombat->GetFreeDraws(), 2);
    Place({ Word(1, WC::cxWind), Attack() });
    mCombat->ClickActButton();
    EXPECT_EQ(mCombat->GetFreeDraws(), 5);
}

TEST_F(WordCombatTurn, PotionHealsAndCosts)
{
    Prepare(true);
    FillDeck(10, 1, 0, 1, 0);
    // Must come before Finalize, which makes the hearts from the hit points: (3 + 1) / 2 = 2.
    mCombat->SetPlayerProperties(3, 10, 1);
    mCombat->Finalize();
    ASSERT_EQ(mCombat->GetHearts()->GetListSize(), 2);
    Settle();
    ClickRect(WC::GetPotionButton());
    EXPECT_TRUE(Played("Combat|Heal"));
    // Hit points jump to the maximum at once, while the missing hearts arrive over the following
    // ticks.
    EXPECT_EQ(mCombat->GetPlayerHP(), 10);
    EXPECT_EQ(mCombat->GetPotions(), 0);
    EXPECT_EQ(mCombat->GetEnemyTime(), 29);
    // (10 / 2 - 2) x 15 - 1, less the tick after the click.
    EXPECT_EQ(mCombat->GetHealTimer(), 43);
    Step(43);
    EXPECT_EQ(mCombat->GetHearts()->GetListSize(), 5);
    // The only potion is gone, so the click just plays the failure sound.
    ClickRect(WC::GetPotionButton());
    EXPECT_TRUE(Played("Menu|Failed"));
}

TEST_F(WordCombatTurn, DrawMeterInActiveTime)
{
    struct Case
    {
        int mHand;
        float mSeconds;
    };
    // The wait grows with the hand up to eight cards. Sizes outside 0 to 8 use the nearest end, so
    // -1 waits as an empty hand does and 11 as eight cards do.
    for (const Case& rCase : { Case{ 0, 0.5f }, Case{ 3, 2.2f }, Case{ 8, 15.0f }, Case{ 11, 15.0f }, Case{ -1, 0.5f } }) {
        EXPECT_FLOAT_EQ(WC::GetDrawSeconds(rCase.mHand), rCase.mSeconds) << rCase.mHand;
    }

    Prepare(false);
    FillDeck(30, 0, 0, 0, 0);
    mCombat->Finalize();
    ASSERT_EQ(mCombat->GetHand()->GetListSize(), 7);
    // The meter of 0.5 draws on the next two ticks, then the hand is full.
    Step();
    EXPECT_EQ(mCombat->GetHand()->GetListSize(), 8);
    Step();
    EXPECT_EQ(mCombat->GetHand()->GetListSize(), 9);
    const float tMeter = mCombat->GetDrawMeter();
    // What is left is the fill of the two ticks. At 60 ticks a second, seven cards wait 12
    // seconds, or 1/720 a tick, and eight wait 15 seconds, or 1/900 a tick.
    EXPECT_NEAR(tMeter, 0.5f + 1.0f / 720.0f + 1.0f / 900.0f - 0.5f, 1e-5f);
    Step(90);
    EXPECT_EQ(mCombat->GetHand()->GetListSize(), 9);
    // The meter goes on filling with a full hand, 90/900 = 0.1 here, but draws no card.
    EXPECT_NEAR(mCombat->GetDrawMeter(), tMeter + 90.0f / 900.0f, 1e-4f);
    // The Draw button does nothing in active time.
    ClickRect(WC::GetDrawButton());
    EXPECT_EQ(mCombat->GetHand()->GetListSize(), 9);
}

// Adds a sentence that fills all eight slots. Words left of the action go in from slot 4 down to
// slot 0, then come the action in slot 5, "of" in slot 6 and its word in slot 7.
class WordCombatSentence : public WordCombatTurn
{
protected:
    // A full sentence: word, and, word, and, word, attack, of, word.
    void BuildFullSentence()
    {
        // The text of a word names the slot it should land in: w4 is placed first and goes to slot
        // 4.
        mWords = { Word(1, WC::cxFire, "w4"), Word(1, WC::cxWater, "w2"), Word(1, WC::cxWind, "w0"), Word(1, WC::cxEarth, "w7") };
        mAnds = { And(), And() };
        mOf = Of();
        mAttack = Attack();
        Place({ mWords[0], mAnds[0], mWords[1], mAnds[1], mWords[2], mAttack, mOf, mWords[3] });
        const int cxExpected[] = { 0, 1, 2, 3, 4, 5, 6, 7 };
        WordCard* const cxCards[] = { mWords[2], mAnds[1], mWords[1], mAnds[0], mWords[0], mAttack, mOf, mWords[3] };
        // A failed check leaves this helper but not the test that called it, so later failures may
        // just follow from this one.
        for (int i : cxExpected) ASSERT_EQ(mCombat->GetSentenceCard(i), cxCards[i]) << i;
        Settle();
    }
    // In order of placing, so entries 0 to 3 stand in slots 4, 2, 0 and 7.
    std::vector<WordCard*> mWords;
    // Entry 0 stands in slot 3 and entry 1 in slot 1.
    std::vector<WordCard*> mAnds;
    WordCard* mOf = nullptr;
    WordCard* mAttack = nullptr;
};

TEST_F(WordCombatSentence, ConnectorsComeBackWithWhatTheyJoin)
{
    struct Case
    {
        int mSlot;
        std::vector<int> mBack;
    };
    // An "and" takes back itself and everything in lower slots, since those words hang on it; "of"
    // takes back itself and the word after it. The action card and slot 4 stay in all three cases.
    for (const Case& rCase : { Case{ 3, { 0, 1, 2, 3 } }, Case{ 6, { 6, 7 } }, Case{ 1, { 0, 1 } } }) {
        SCOPED_TRACE(rCase.mSlot);
        mCombat->Initialize();
        Prepare(true);
        BuildFullSentence();
        const TwoDimensionReal tSlot = WC::GetSlotRect(rCase.mSlot);
        ClickAt(tSlot.mXCenter, tSlot.mYCenter);
        for (int i = 0; i < WC::cxSlots; i++) {
            // A slot must be empty exactly when it is on the list, so a card taken back by mistake
            // fails as well as one left behind.
            const bool tBack = std::find(rCase.mBack.begin(), rCase.mBack.end(), i) != rCase.mBack.end();
            EXPECT_EQ(mCombat->GetSentenceCard(i) == nullptr, tBack) << i;
        }
        // No cards were dealt, so the hand holds just what came back, and taking back costs no
        // time.
        EXPECT_EQ(mCombat->GetHand()->GetListSize(), static_cast<int>(rCase.mBack.size()));
        EXPECT_EQ(mCombat->GetEnemyTime(), 0);
    }
}

TEST_F(WordCombatSentence, ChosenWordsSwapExchangeAndComeBack)
{
    Prepare(true);
    WordCard* rSpare = Word(4, WC::cxDeath, "spare");
    WordCard* rAnd = And();
    BuildFullSentence();
    mCombat->GetHand()->AddElementAsTail("X", rSpare);
    mCombat->GetHand()->AddElementAsTail("X", rAnd);
    mCombat->PositionCardsInHand();
    Settle();

    // Choose slot 4, then swap it with slot 0.
    ClickRect(WC::GetSlotRect(4));
    // Clicking a word in the sentence does not take it back at once, as a connector does; it waits
    // for a second click.
    ASSERT_EQ(mCombat->GetClickState(), WC::cxClickChosen);
    EXPECT_EQ(mCombat->GetChosenSlot(), 4);
    ClickRect(WC::GetSlotRect(0));
    EXPECT_EQ(mCombat->GetSentenceCard(0), mWords[0]);
    EXPECT_EQ(mCombat->GetSentenceCard(4), mWords[2]);
    EXPECT_EQ(mCombat->GetClickState(), WC::cxClickNone);
    Settle();

    // A connector from the hand cancels a choice; a word from the hand replaces it.
    ClickRect(WC::GetSlotRect(7));
    ClickCard(rAnd);
    // The connector can't replace a word, so the choice is dropped and the card stays in the hand.
    EXPECT_EQ(mCombat->GetClickState(), WC::cxClickNone);
    EXPECT_TRUE(InHand(rAnd));
    ClickRect(WC::GetSlotRect(7));
    ClickCard(rSpare);
    EXPECT_EQ(mCombat->GetSentenceCard(7), rSpare);
    EXPECT_TRUE(InHand(mWords[3]));
    // Swapping and exchanging words are free in turn mode.
    EXPECT_EQ(mCombat->GetEnemyTime(), 0);
    Settle();

    // Clicking the chosen word again takes it back, with every slot below it.
    ClickRect(WC::GetSlotRect(2));
    ClickRect(WC::GetSlotRect(2));
    for (int i = 0; i < 3; i++) EXPECT_EQ(mCombat->GetSentenceCard(i), nullptr) << i;
    // The "and" in slot 3 joins on to slot 4 and stays, because only slots 0 to 2 are taken back.
    EXPECT_NE(mCombat->GetSentenceCard(3), nullptr);
}

TEST_F(WordCombatSentence, TheHandHoldsElevenAndTheTwelfthIsDiscarded)
{
    Prepare(true);
    // The hand is filled to nine, the limit for drawing. The sentence is then built from new cards
    // that never were in the hand.
    FillDeck(12, 0, 0, 1, 0);
    mCombat->ShuffleDeck();
    while (mCombat->GetHand()->GetListSize() < 9) mCombat->DrawCard();
    BuildFullSentence();
    ASSERT_EQ(mCombat->GetHand()->GetListSize(), 9);
    // Four cards come back to nine: 9 + 4 = 13, of which eleven fit and two are discarded. Cards
    // taken back may go beyond the drawing limit, up to eleven.
    ClickRect(WC::GetSlotRect(3));
    EXPECT_EQ(mCombat->GetHand()->GetListSize(), 11);
    EXPECT_EQ(mCombat->GetDiscardPile()->GetListSize(), 2);
    for (int i = 0; i < 4; i++) EXPECT_EQ(mCombat->GetSentenceCard(i), nullptr) << i;
    std::set<int> tPlaces;
    for (BirchLinkedListEntry* rEntry = mCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tPlaces.insert(static_cast<WordCard*>(rEntry->rData)->GetAssignedIndex());
    }
    EXPECT_EQ(tPlaces, (std::set<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
}

TEST_F(WordCombatSentence, TheAceDisplacingIntoAFullHandDiscards)
{
    Prepare(true);
    FillDeck(12, 0, 0, 1, 0);
    mCombat->RegisterNewCard(WordCard::cxKindAction, WordCard::cxEffectAttack, 9, "doom", 0, true);
    mCombat->ShuffleDeck();
    while (mCombat->GetHand()->GetListSize() < 9) mCombat->DrawCard();
    BuildFullSentence();
    // Brings the hand to its full eleven, so the attack card pushed out by the ace finds no room.
    ClickRect(WC::GetSlotRect(3));
    ASSERT_EQ(mCombat->GetHand()->GetListSize(), 11);
    Settle();

    // The charged ace replaces the attack card of the sentence for free.
    WordCard* rAce = mCombat->GetAceCard();
    ASSERT_EQ(mCombat->GetAceCharge(), WC::cxAceCharged);
    ClickCard(rAce);
    // Using the ace empties its charge at once. It costs no time here because one attack card
    // replaces another.
    EXPECT_EQ(mCombat->GetSentenceCard(WC::cxActionSlot), rAce);
    EXPECT_EQ(mCombat->GetAceCharge(), 0);
    EXPECT_EQ(mCombat->GetEnemyTime(), 0);
    EXPECT_EQ(mCombat->GetHand()->GetListSize(), 11);
    EXPECT_FALSE(InHand(mAttack));
    EXPECT_TRUE(mCombat->GetDiscardPile()->IsElementOnList(mAttack));

    // Replacing the ace mid-combat leaves no trace of the old one in the sentence.
    mCombat->RegisterNewCard(WordCard::cxKindWord, 0, 3, "storm", WC::cxWind, true);
    // The old ace was still in the action slot, which must be cleared with it, or the sentence
    // would hold a card that is no longer the ace. The test asks for the ace again instead of
    // using the earlier pointer.
    EXPECT_EQ(mCombat->GetSentenceCard(WC::cxActionSlot), nullptr);
    EXPECT_STREQ(mCombat->GetAceCard()->GetDisplayString(), "storm");
}

TEST_F(WordCombatSentence, TheAceRechargesOnlyWhileTimePasses)
{
    Prepare(true);
    mCombat->RegisterNewCard(WordCard::cxKindWord, 0, 3, "storm", WC::cxWind, true);
    WordCard* rAce = mCombat->GetAceCard();
    mCombat->Finalize();
    Settle();
    ClickCard(rAce);
    // The ace is a word this time, so it goes to slot 4, the first place for words.
    ASSERT_EQ(mCombat->GetSentenceCard(4), rAce);
    ASSERT_EQ(mCombat->GetAceCharge(), 0);
    Place({ Attack() });
    ClickRect(WC::GetActButton());
    // Placing (15) and acting (30), less the three ticks the two clicks have run.
    const int tTime = mCombat->GetEnemyTime();
    EXPECT_EQ(tTime, 42);
    Step(200);
    // Of the 200 ticks just 42 had enemy time left. With the release tick of the act click that
    // makes 43; the ticks while the ace lay in the sentence add nothing.
    EXPECT_EQ(mCombat->GetAceCharge(), tTime + 1);
    // In active time each tick counts, so the rest of the charge fills without any further action.
    mCombat->SetActiveCombat();
    Step(WC::cxAceCharged - tTime - 1);
    EXPECT_EQ(mCombat->GetAceCharge(), WC::cxAceCharged);
    // At the tick of full charge the card is still at its resting place below; it then slides up
    // 400 units, which takes 40 of the 60 ticks.
    EXPECT_FLOAT_EQ(rAce->GetDimensions().mYCenter, 1100.0f);
    Step(60);
    EXPECT_FLOAT_EQ(rAce->GetDimensions().mYCenter, 700.0f);
}

TEST_F(WordCombatTurn, SurrenderWorksWhileShuffling)
{
    Prepare(false);
    FillDeck(10, 1, 1, 1, 1);
    mCombat->Finalize();
    ClickRect(WC::GetShuffleButton());
    ASSERT_TRUE(mCombat->IsShuffling());
    // A shuffle lasts 300 ticks in active time against 55 in turn mode, where its cost is enemy
    // time.
    EXPECT_EQ(mCombat->GetShuffleLength(), 300);
    // Cards do not react while shuffling.
    ClickAt(683.0f, 590.0f);
    // The click was aimed at the middle of the hand, where a word would normally go to slot 4.
    EXPECT_EQ(mCombat->GetSentenceCard(4), nullptr);
    ClickRect(WC::GetSurrenderButton());
    // Surrender works by setting the hit points to zero; the usual check for defeat then sets the
    // phase within the same click.
    EXPECT_EQ(mCombat->GetPlayerHP(), 0);
    EXPECT_EQ(mCombat->GetPhase(), WC::cxPhaseDefeat);
}

} // namespace
