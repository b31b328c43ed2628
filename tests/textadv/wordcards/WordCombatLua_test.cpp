// TL_SetWordCombatProperty: every key reaches the text level's word-card combat,
// bytes from scripts are clamped rather than wrapped, and wrong counts match no key.
#include "WordCombatFixture.h"

#include "support/StderrCapture.h"
#include "textadv/wordcards/CombatEnemyAttackPack.h"

#include <gtest/gtest.h>

namespace {

// Runs Lua calls through the text level and reads the resulting state back from the C++ combat
// objects. The first test activates a combat by script, sets it up with good and bad values,
// checks a call with a missing argument, then activates again to see the state reset. The second
// test skips Lua and registers cards on the fixture's own combat to check which picture a kind and
// its elements select.
class WordCombatLua : public ktest::WordCombatTest
{
protected:
    // The script must succeed even when the call is refused: a wrong call is reported on stderr
    // and does not raise a Lua error. The capture ends before the text is returned.
    std::string RunCaptured(const std::string& pCode)
    {
        ktest::StderrCapture tCapture;
        EXPECT_TRUE(Run(pCode)) << pCode;
        return tCapture.Stop();
    }
};

TEST_F(WordCombatLua, KeysConfigureTheLevelsCombat)
{
    // Puts the picture into the library first, so that the enemy registered below finds it and its
    // image is not null.
    Image("Root/Images/Test/Enemies/Lua");
    ASSERT_TRUE(Run("TL_SetProperty('Set Combat Type', 2)\nTL_SetProperty('Set Combat Active Mode', true)\n"
                    "TL_SetProperty('Activate Combat')"));
    // This is the level's own combat, a different object from the fixture's mCombat.
    WordCombat* rCombat = mLevel->GetWordCombatHandler();
    ASSERT_NE(rCombat, nullptr);
    EXPECT_TRUE(rCombat->IsActiveTime());
    // The script mixes good calls with bad ones and must run to its end. The key "add enemy" shows
    // that case does not matter, and the card whose word is nil is dropped, so the deck holds two
    // cards and not three.
    ASSERT_TRUE(Run("TL_SetWordCombatProperty('Player Properties', 7, 9, 2)\n"
                    "TL_SetWordCombatProperty('add enemy', 30, 20, 'Root/Images/Test/Enemies/Lua')\n"
                    "TL_SetWordCombatProperty('Add Attack To Enemy', 2, 3, 50, 256)\n"
                    "TL_SetWordCombatProperty('Add Attack To Enemy', 0, -4, 0, 0)\n"
                    "TL_SetWordCombatProperty('Add Weakness To Enemy', 6, 4)\n"
                    "TL_SetWordCombatProperty('Add Weakness To Enemy', 7, 4)\n"
                    "TL_SetWordCombatProperty('Add Card To Deck', 1, 0, 2, 'ember', 1)\n"
                    "TL_SetWordCombatProperty('Add Card To Deck', 1, 0, 2, 'mixed', 300)\n"
                    "TL_SetWordCombatProperty('Add Card To Deck', 1, 0, 2, nil, 1)\n"
                    "TL_SetWordCombatProperty('Set Ace Card', 0, 1, 3, 'wall', 0)\n"
                    "TL_SetWordCombatProperty('Add Shields', 2)"));
    EXPECT_EQ(rCombat->GetPlayerHP(), 7);
    EXPECT_EQ(rCombat->GetPlayerHPMax(), 9);
    EXPECT_EQ(rCombat->GetPotions(), 2);
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 1);
    CombatEnemyPack* rEnemy = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetHead());
    // The script asks for 30 hit points with a maximum of 20, and the enemy starts at the maximum.
    EXPECT_EQ(rEnemy->mHP, 20);
    EXPECT_EQ(rEnemy->mHPMax, 20);
    EXPECT_NE(rEnemy->rImage, nullptr);
    ASSERT_EQ(rEnemy->mSentenceAttacks->GetListSize(), 2);
    const CombatEnemyAttackPack* rFirst = static_cast<CombatEnemyAttackPack*>(rEnemy->mSentenceAttacks->GetHead());
    // 256 is cut to 255; wrapped to a byte it would be 0, and the attack would silently stop being
    // piercing.
    EXPECT_EQ(rFirst->mIsPiercing, 255);
    const CombatEnemyAttackPack* rSecond = static_cast<CombatEnemyAttackPack*>(rEnemy->mSentenceAttacks->GetTail());
    // Weight 0, damage -4 and wind-up 0 are each raised to 1, hence the sum of 3. The total weight
    // is then 2 + 1 = 3.
    EXPECT_EQ(rSecond->mWeight + rSecond->mDamage + rSecond->mWindUp, 3);
    EXPECT_EQ(rEnemy->mAttackWeightTotal, 3);
    EXPECT_EQ(rEnemy->mWeaknesses[6], 4);
    ASSERT_EQ(rCombat->GetDeck()->GetListSize(), 2);
    // 300 is cut to 255; wrapped it would be 44, a different set of elements.
    EXPECT_EQ(static_cast<WordCard*>(rCombat->GetDeck()->GetTail())->GetElementalFlag(), 255);
    ASSERT_NE(rCombat->GetAceCard(), nullptr);
    EXPECT_EQ(rCombat->GetAceCard()->GetEffectType(), WordCard::cxEffectDefend);
    EXPECT_FLOAT_EQ(rCombat->GetAceCard()->GetDimensions().mXCenter, 95.0f);
    EXPECT_EQ(rCombat->GetShields()->GetListSize(), 2);

    // The key needs a picture name as a third value. Without it the call names the function in its
    // message and adds no enemy.
    const std::string tText = RunCaptured("TL_SetWordCombatProperty('Add Enemy', 1, 2)");
    EXPECT_NE(tText.find("TL_SetWordCombatProperty"), std::string::npos) << tText;
    EXPECT_EQ(rCombat->GetEnemies()->GetListSize(), 1);

    // A second activation reuses the combat, prepared afresh.
    ASSERT_TRUE(Run("TL_SetProperty('Set Combat Active Mode', false)\nTL_SetProperty('Activate Combat')"));
    // The same object is kept, so a held pointer to the combat stays good, but its contents do
    // not: enemies and ace are gone and hit points are back at 10. The enemy and attack pointers
    // taken above are not used after this.
    EXPECT_EQ(mLevel->GetWordCombatHandler(), rCombat);
    EXPECT_TRUE(rCombat->IsTurnMode());
    EXPECT_EQ(rCombat->GetEnemies()->GetListSize(), 0);
    EXPECT_EQ(rCombat->GetAceCard(), nullptr);
    EXPECT_EQ(rCombat->GetPlayerHP(), 10);
}

TEST_F(WordCombatLua, CardsTakeTheirPictureFromKindAndFirstElement)
{
    struct Case
    {
        int mKind, mEffect;
        uint8_t mElements;
        const char* mImage;
        bool mAndOf;
    };
    // Any action effect but 0 shows the defend picture, and an unknown kind such as 7 falls back
    // to the connector "and". A word with two elements still shows one picture. Bit 64 is not one
    // of the six elements, so that card has no picture at all.
    const Case cxCases[] = {
        { 0, 0, 0, "Card_Attack", false }, { 0, 1, 0, "Card_Defend", false }, { 0, 5, 0, "Card_Defend", false },
        { 1, 0, 2 | 8, "Card_Water", false }, { 1, 0, 32, "Card_Death", false }, { 1, 0, 64, nullptr, false },
        { 2, 0, 0, "Card_Of", true }, { 3, 0, 0, "Card_And", true }, { 7, 0, 0, "Card_And", true },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::to_string(rCase.mKind) + "/" + std::to_string(rCase.mElements));
        // The deck keeps growing from case to case, so the new card is read from its tail.
        mCombat->RegisterNewCard(rCase.mKind, rCase.mEffect, 1, "x", rCase.mElements, false);
        const WordCard* rCard = static_cast<WordCard*>(mCombat->GetDeck()->GetTail());
        BirchBitmap* rExpected =
            rCase.mImage ? Image(std::string("Root/Images/Thornhouse/Combat/") + rCase.mImage) : nullptr;
        EXPECT_EQ(rCard->GetBackingImage(), rExpected);
        EXPECT_EQ(rCard->IsAndOfCard(), rCase.mAndOf);
        // The width is the same for all kinds, even without a picture, so it does not come from
        // the 16 x 16 image.
        EXPECT_FLOAT_EQ(rCard->GetWidth(), 56.0f);
    }
}

} // namespace
