// The sample text adventure's word-card fight played through its scripts: "cards"
// starts it turn by turn and "quick cards" in active time, both against two wisps
// with attacks and weaknesses, a deck of the sample's counts and an ace card; the
// victory and defeat scripts read the outcome back and restore the typing fight.
#include "textadv/screens/SampleTextFixture.h"

#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/combat/TypingCombat.h"
#include "textadv/level/LocalityCategory.h"
#include "textadv/wordcards/WordCard.h"
#include "textadv/wordcards/SentencePack.h"
#include "textadv/wordcards/WordCombat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

class SampleWordCards : public ktest::SampleTextTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SampleTextTest::SetUp());
        // The fight's script makes its aliases from these faces: unbuilt fonts stand in.
        mLibrary->RegisterFont("Sans 16", new BirchFont(), "None");
        mLibrary->RegisterFont("Sans 24", new BirchFont(), "None");
    }
    int CountCards(const WordCombat* pCombat, int pKind, uint8_t pElements) const
    {
        int tCount = 0;
        for (BirchLinkedListEntry* rEntry = pCombat->GetDeck()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
            if (rCard->GetCardType() == pKind && rCard->GetElementalFlag() == pElements) tCount++;
        }
        return tCount;
    }
};

TEST_F(SampleWordCards, CardsFightsTwoWispsTurnByTurnAndInActiveTime)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);

    // Won turn by turn: the victory script reads the outcome back.
    WordCombat* rCombat = EnterCardFight();
    ASSERT_NE(rCombat, nullptr);
    EXPECT_TRUE(rCombat->IsTurnMode());
    EXPECT_TRUE(rCombat->AreResourcesReady());
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    for (int i = 0; i < 2; i++) {
        const CombatEnemyPack* rEnemy = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetElementBySlot(i));
        EXPECT_NE(rEnemy->rImage, nullptr);
        EXPECT_EQ(rEnemy->mSentenceAttacks->GetListSize(), 2);
    }
    const CombatEnemyPack* rEmber = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetHead());
    EXPECT_EQ(rEmber->mWeaknesses[2], 3);
    EXPECT_EQ(rCombat->GetDeck()->GetListSize(), 24);
    EXPECT_EQ(CountCards(rCombat, WordCard::cxKindWord, WordCombat::cxWater), 3);
    EXPECT_EQ(CountCards(rCombat, WordCard::cxKindAnd, 0), 3);
    ASSERT_NE(rCombat->GetAceCard(), nullptr);
    EXPECT_STREQ(rCombat->GetAceCard()->GetDisplayString(), "storm");
    EXPECT_EQ(rCombat->GetShields()->GetListSize(), 2);
    // The wanderer's 20 hit points, two to a heart.
    EXPECT_EQ(rCombat->GetPlayerHP(), 20);
    EXPECT_EQ(rCombat->GetHearts()->GetListSize(), 10);
    EXPECT_GE(rCombat->GetHand()->GetListSize(), 7);
    for (int i = 0; i < 30; i++) Tick();
    // Turn by turn nothing moves until the player acts.
    EXPECT_EQ(rEmber->mWindUpLeft, rEmber->mWindUpLength);
    rCombat->GetEnemies()->ClearList();
    for (int i = 0; i < 200 && rLevel->IsCombatActive(); i++) Tick();
    ASSERT_FALSE(rLevel->IsCombatActive());
    Tick();
    EXPECT_EQ(NewestLine(), "The wisps scatter. You have 20 hit points and 1 potion left.");
    EXPECT_EQ(rLevel->GetPlayerHP(), 20);

    // Lost in active time: the defeat script puts the typing fight back.
    Type("quick cards");
    BeginFight();
    ASSERT_TRUE(rLevel->IsCombatActive());
    ASSERT_EQ(rLevel->GetWordCombatHandler(), rCombat);
    EXPECT_TRUE(rCombat->IsActiveTime());
    for (int i = 0; i < 30; i++) Tick();
    EXPECT_LT(static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetHead())->mWindUpLeft,
              static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetHead())->mWindUpLength);
    rCombat->SetPlayerProperties(0, 20, 0);
    for (int i = 0; i < 200 && rLevel->IsCombatActive(); i++) Tick();
    ASSERT_FALSE(rLevel->IsCombatActive());
    Tick();
    EXPECT_EQ(NewestLine(), "The wisps' light fades from your eyes. You wake later in the long grass, rested.");
    Type("fight");
    BeginFight();
    EXPECT_NE(rLevel->GetTypingCombatHandler(), nullptr);
    EXPECT_TRUE(rLevel->IsCombatActive());
}

// What the won fight leaves is what the message tells and what the stat pane shows
// afterwards, counted as the words read for one and for none; a potion drunk is gone
// from the next fight.
TEST_F(SampleWordCards, TheWinTellsTheHitPointsAndPotionsThePaneShows)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    struct Case
    {
        int mHPAtStart;
        int mPotionsAtStart;
        int mHPLeft;
        int mPotionsLeft;
        const char* mLine;
    };
    const Case cxCases[] = {
        { 20, 1, 13, 1, "The wisps scatter. You have 13 hit points and 1 potion left." },
        { 13, 1, 1, 0, "The wisps scatter. You have 1 hit point and no potions left." },
        { 1, 0, 6, 2, "The wisps scatter. You have 6 hit points and 2 potions left." },
    };
    for (const Case& rCase : cxCases) {
        WordCombat* rCombat = EnterCardFight();
        ASSERT_NE(rCombat, nullptr) << rCase.mLine;
        // The fight starts from what the last one left.
        EXPECT_EQ(rCombat->GetPlayerHP(), rCase.mHPAtStart) << rCase.mLine;
        EXPECT_EQ(rCombat->GetPotions(), rCase.mPotionsAtStart) << rCase.mLine;
        // The outcome of the fight: wounds taken or healed, potions drunk or found.
        rCombat->SetPlayerProperties(rCase.mHPLeft, 20, rCase.mPotionsLeft);
        rCombat->GetEnemies()->ClearList();
        for (int i = 0; i < 200 && rLevel->IsCombatActive(); i++) Tick();
        ASSERT_FALSE(rLevel->IsCombatActive());
        Tick();
        EXPECT_EQ(NewestLine(), rCase.mLine);
        EXPECT_EQ(rLevel->GetPlayerHP(), rCase.mHPLeft) << "the pane's HP";
        EXPECT_EQ(rLevel->GetPlayerHPMax(), 20);
        // The room's ways are back in the lower-right pane, which the fight had cleared.
        ASSERT_NE(rLevel->GetNthCategory(1), nullptr);
        EXPECT_STREQ(rLevel->GetNthCategory(1)->mName, "north");
    }
}

// Lost anywhere, the wanderer wakes where the fight was: the lines of either fight name
// the room he stands in, never the meadow's grass away from it.
TEST_F(SampleWordCards, EachFightTellsOfTheRoomItIsFoughtIn)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    const auto tLogHas = [rLevel](const std::string& pLine) {
        for (int i = 0; const TextPack* rLine = static_cast<const TextPack*>(rLevel->GetTextLog()->GetElementBySlot(i)); i++) {
            if (pLine == rLine->mText) return true;
        }
        return false;
    };
    struct Case
    {
        std::vector<const char*> mMoves;
        const char* mWhere;
        const char* mWisps;
        const char* mSlime;
    };
    const Case cxCases[] = {
        { {}, "in the long grass", "out of the long grass", "out of the grass" },
        { { "n" }, "on the hilltop", "down from the dead tree", "over the hill's edge" },
        { { "e" }, "among the reeds by the pond", "up off the pond", "out of the reeds" },
        { { "w", "s", "e" }, "on the floor of the shed", "in through the shed door", "from under the rakes" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWhere);
        for (const char* rMove : rCase.mMoves) Type(rMove);
        Type("quick cards");
        EXPECT_TRUE(tLogHas(std::string("Two wisps drift ") + rCase.mWisps + ", one of ember and one of mist!"));
        BeginFight();
        ASSERT_TRUE(rLevel->IsCombatActive());
        rLevel->GetWordCombatHandler()->SetPlayerProperties(0, 20, 0);
        for (int i = 0; i < 200 && rLevel->IsCombatActive(); i++) Tick();
        ASSERT_FALSE(rLevel->IsCombatActive());
        Tick();
        EXPECT_EQ(NewestLine(), std::string("The wisps' light fades from your eyes. You wake later ") + rCase.mWhere +
                                    ", rested.");

        Type("fight");
        // The duel's opening line is in the log before the duel opens over it.
        EXPECT_FALSE(rLevel->IsCombatActive());
        EXPECT_TRUE(tLogHas(std::string("A slime oozes ") + rCase.mSlime + ", and a bat swoops at you!"));
        BeginFight();
        ASSERT_TRUE(rLevel->IsCombatActive());
        rLevel->GetTypingCombatHandler()->SetPlayerStats(0, 20, 5, 3, 7, nullptr);
        for (int i = 0; i < 400 && rLevel->IsCombatActive(); i++) Tick();
        ASSERT_FALSE(rLevel->IsCombatActive());
        Tick();
        EXPECT_EQ(NewestLine(), std::string("You are beaten, and wake later ") + rCase.mWhere + ", rested.");
    }
}

// The tally the fight slides in after ACT: every line's points add up to the total it
// ends with, and the points the deck editor's bonus panel put on a card are named on
// that card's line. Three waters against the ember wisp's water weakness, a set whose
// line counts its cards, and the fire and strike cards the panel raises.
TEST_F(SampleWordCards, TheTallyAddsUpToTheTotalAndNamesTheDeckBonuses)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    WordCombat* rCombat = EnterCardFight();
    ASSERT_NE(rCombat, nullptr);

    // The sentence "ember and rain and tide attack of wave", each card taken from wherever
    // the shuffle put it.
    std::set<WordCard*> tUsed;
    for (const char* rWord : { "ember", "and", "rain", "and", "tide", "attack", "of", "wave" }) {
        WordCard* rFound = nullptr;
        for (BirchLinkedListEntry* rEntry = rCombat->GetDeck()->GetHeadEntry(); rEntry && !rFound; rEntry = rEntry->rNext) {
            WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
            if (std::string(rCard->GetDisplayString()) == rWord && !tUsed.count(rCard)) rFound = rCard;
        }
        ASSERT_NE(rFound, nullptr) << rWord;
        tUsed.insert(rFound);
        if (rCombat->GetDrawPile()->RemoveElementP(rFound)) rCombat->GetHand()->AddElementAsTail("X", rFound);
        ASSERT_TRUE(rCombat->AutoplaceCard(rFound)) << rWord;
    }
    const int tPreview = rCombat->GetPreviewedPower();
    MouseTo(WordCombat::GetActButton().mXCenter, WordCombat::GetActButton().mYCenter);
    Click();
    Tick();
    Tick();

    std::vector<std::string> tLines;
    for (BirchLinkedListEntry* rEntry = rCombat->GetBreakdown()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tLines.push_back(static_cast<SentencePack*>(rEntry->rData)->mText);
    }
    ASSERT_GE(tLines.size(), 2u);
    const std::string tTotal = "Total Damage: " + std::to_string(tPreview);
    EXPECT_EQ(tLines.back(), tTotal);
    int tSum = 0;
    for (size_t i = 0; i + 1 < tLines.size(); i++) {
        EXPECT_EQ(tLines[i][0], '+') << tLines[i];
        tSum += std::atoi(tLines[i].c_str() + 1);
    }
    EXPECT_EQ(tSum, tPreview) << ::testing::PrintToString(tLines);
    const std::vector<std::string> cxNamed = { "+3 ember (+1 Fire Damage Bonus)", "+3 attack (+1 Attack Bonus)",
                                               "+3 Water Weakness", "+2 Water Set (3 cards)" };
    for (const std::string& rLine : cxNamed) {
        EXPECT_NE(std::find(tLines.begin(), tLines.end(), rLine), tLines.end()) << rLine << " in "
                                                                                << ::testing::PrintToString(tLines);
    }
}

} // namespace
