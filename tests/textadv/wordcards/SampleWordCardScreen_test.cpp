// The sample's word-card fight as a new player meets it: a page that tells how to
// play before the fight opens, the wisps' hit points readable under their bars, and
// no line of the log showing through the cards.
#include "textadv/screens/SampleTextFixture.h"

#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/wordcards/WordCombat.h"

#include <gtest/gtest.h>

namespace {

class SampleWordCardScreen : public ktest::SampleTextScreens
{
protected:
    // The sample's own faces, so the numbers and the log are drawn as the player sees them.
    void RegisterLevelFonts() override { RegisterSampleLevelFonts(); }

    std::string WholeLog() const
    {
        std::string tLog;
        BirchLinkedList* rLog = TextLevel::Fetch()->GetTextLog();
        for (int i = rLog->GetListSize() - 1; i >= 0; i--) {
            const TextPack* rLine = static_cast<const TextPack*>(rLog->GetElementBySlot(i));
            if (rLine->mText) tLog += std::string(rLine->mText) + " ";
        }
        return tLog;
    }
};

TEST_F(SampleWordCardScreen, TheFightTellsHowItIsPlayedBeforeItOpens)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    Type("cards");
    Ticks(5);
    EXPECT_FALSE(rLevel->IsCombatActive());
    const std::string tLog = WholeLog();
    for (const char* rWords : { "How to fight", "strike or guard", "ACT", "first wisp", "Press any key to begin." }) {
        EXPECT_NE(tLog.find(rWords), std::string::npos) << rWords << " in " << tLog;
    }
    BeginFight();
    EXPECT_TRUE(rLevel->IsCombatActive());
}

TEST_F(SampleWordCardScreen, HitPointsStandClearOfTheirBarsAndTheLogIsNotUnderTheCards)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    // Lines enough to fill the log's pane behind the hand.
    for (int i = 0; i < 4; i++) Type("look");
    Type("cards");
    BeginFight();
    ASSERT_TRUE(rLevel->IsCombatActive());
    WordCombat* rCombat = rLevel->GetWordCombatHandler();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_TRUE(rCombat->AreResourcesReady());
    Ticks(80);

    BirchBitmap* rFrame = mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/HealthBarFrame");
    BirchBitmap* rEmber = mLibrary->GetBitmap("Root/Images/TxtAdv/Enemies/WispEmber");
    ASSERT_NE(rFrame, nullptr);
    ASSERT_NE(rEmber, nullptr);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });

    // The first wisp's "14/14": light pixels of its numbers below the frame, around
    // the point the numbers are centred on, and none needed inside the frame.
    const int tBarX = static_cast<int>(WordCombat::GetEnemyX(2, 0) - rEmber->GetTrueWidth() / 2.0f - rFrame->GetTrueWidth() / 2.0f + 188.0f);
    const int tFrameBottom = 15 + static_cast<int>(rFrame->GetTrueHeight());
    int tLight = 0;
    for (int y = tFrameBottom + 1; y < tFrameBottom + 26; y++) {
        for (int x = tBarX + 40; x < tBarX + 120; x++) {
            const ktest::RGB tPixel = tReader.At(x, y);
            if (tPixel.r > 160 && tPixel.g > 160 && tPixel.b > 160) tLight++;
        }
    }
    EXPECT_GT(tLight, 30) << "numbers under the bar";

    // Each wisp's bar stands over the wisp, not between the two: the ember wisp's
    // warm core and the green of the left bar share their middle.
    const ktest::RGB cxEmberCore{ 255, 232, 160 };
    double tCoreX = 0.0;
    int tCore = 0;
    for (int y = 150; y < 350; y++) {
        for (int x = 0; x < 683; x++) {
            const ktest::RGB tPixel = tReader.At(x, y);
            if (tPixel.b < 0.5f * cxEmberCore.b) continue;
            const float tStrength = static_cast<float>(tPixel.b) / static_cast<float>(cxEmberCore.b);
            if (std::abs(tPixel.r - tStrength * cxEmberCore.r) > 3.0f || std::abs(tPixel.g - tStrength * cxEmberCore.g) > 3.0f) continue;
            tCoreX += x;
            tCore++;
        }
    }
    double tGreenX = 0.0;
    int tGreen = 0;
    for (int y = 16; y < tFrameBottom; y++) {
        for (int x = 0; x < 683; x++) {
            const ktest::RGB tPixel = tReader.At(x, y);
            if (tPixel.g > tPixel.r + 40 && tPixel.g > tPixel.b + 40) {
                tGreenX += x;
                tGreen++;
            }
        }
    }
    ASSERT_GT(tCore, 20);
    ASSERT_GT(tGreen, 20);
    EXPECT_NEAR(tGreenX / tGreen, tCoreX / tCore, 30.0) << "the left bar over the ember wisp";

    // Left of the hand, where the log's lines stood, the pane is one even shade.
    int tInk = 0;
    const ktest::RGB tShade = tReader.At(250, 420);
    for (int y = 410; y < 560; y++) {
        for (int x = 12; x < 290; x++) {
            const ktest::RGB tPixel = tReader.At(x, y);
            if (std::abs(tPixel.r - tShade.r) > 6 || std::abs(tPixel.g - tShade.g) > 6 || std::abs(tPixel.b - tShade.b) > 6) tInk++;
        }
    }
    EXPECT_EQ(tInk, 0) << "log lines under the fight";
}

} // namespace
