// The sample's word-card fight shows the foes its script announces ("Two wisps drift
// out of the long grass, one of ember and one of mist!"): the images it draws.
#include "textadv/screens/SampleTextFixture.h"

#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/wordcards/WordCombat.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using ktest::SampleTextScreens;

TEST_F(SampleTextScreens, TheWordCardFightShowsTheTwoWispsItAnnounces)
{
    // The fight's script makes its font aliases from these faces.
    mLibrary->RegisterFont("Sans 16", new BirchFont(), "None");
    mLibrary->RegisterFont("Sans 24", new BirchFont(), "None");
    // Read as soon as its lesson has gone by.
    WordCombat* rCombat = OpenTheCardFight("cards", 0);
    ASSERT_NE(rCombat, nullptr);
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    const char* const cxImages[2] = { "Root/Images/TxtAdv/Enemies/WispEmber", "Root/Images/TxtAdv/Enemies/WispMist" };
    for (int i = 0; i < 2; i++) {
        const CombatEnemyPack* rEnemy = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetElementBySlot(i));
        EXPECT_EQ(rEnemy->rImage, mLibrary->GetBitmap(cxImages[i])) << cxImages[i];
    }

    // On screen, under the fight's dimming: the ember wisp's warm core and the mist
    // wisp's pale blue one, each in its own hue at any strength above half.
    for (int i = 0; i < 40; i++) Tick();
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    const ktest::RGB cxCores[2] = { { 255, 232, 160 }, { 236, 246, 255 } };
    for (int c = 0; c < 2; c++) {
        int tFound = 0;
        for (int y = 150; y < 350; y++) {
            for (int x = 0; x < 1366; x += 2) {
                const ktest::RGB tPixel = tReader.At(x, y);
                const float tStrength = static_cast<float>(tPixel.b) / static_cast<float>(cxCores[c].b);
                if (tStrength < 0.5f) continue;
                tFound += (std::abs(tPixel.r - tStrength * cxCores[c].r) <= 3.0f &&
                           std::abs(tPixel.g - tStrength * cxCores[c].g) <= 3.0f) ? 1 : 0;
            }
        }
        EXPECT_GT(tFound, 20) << cxImages[c];
    }
}

} // namespace
