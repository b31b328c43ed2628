// The turn-order strip in the sample's golem fight: who acts next, read off the strip.
#include "adventure/combat/SampleCombatTextFixture.h"

#include <set>

namespace {

using ktest::SampleCombatText;

// Every combatant's square in the strip carries its name: drawn alone, each square has
// white letters on it, those letters stand lit where the strip shows the square, and no
// two combatants' squares carry the same letters.
TEST_F(SampleCombatText, TheTurnStripNamesEachCombatantInItsSquare)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    std::set<std::vector<std::pair<int, int>>> tLabels;
    int tSquares = 0;
    for (BirchLinkedListEntry* rEntry = Combat()->GetTurnOrder()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        ASSERT_NE(rRecord->rEntity, nullptr);
        BirchBitmap* rImage = rRecord->rImage ? rRecord->rImage : rRecord->rEntity->GetTurnPortrait();
        ASSERT_NE(rImage, nullptr) << rRecord->rEntity->GetName() << " has no square";
        const float tX = rRecord->mStartX;
        const ktest::CanvasRect tSquare{ tX, 6.0f, tX + static_cast<float>(rImage->GetTrueWidth()),
                                         6.0f + static_cast<float>(rImage->GetTrueHeight()) };
        if (tSquare.mRight > 1366.0f) continue;
        const ktest::CanvasReadback tAlone([&] { rImage->Draw(tX, 6.0f); });
        const auto tLetters = ktest::BrightPoints(tAlone, tSquare, 250);
        SCOPED_TRACE(rRecord->rEntity->GetName());
        EXPECT_GT(tLetters.size(), 20u) << "no name on the square";
        EXPECT_GT(ktest::ShareStillBright(tScreen, tLetters, 250), 0.9f) << "the name is covered in the strip";
        // The letters as they stand on the square, drawn at one place for every combatant.
        const ktest::CanvasReadback tAtOnePlace([&] { rImage->Draw(100.0f, 100.0f); });
        std::vector<std::pair<int, int>> tShape;
        for (const auto& rPoint : ktest::BrightPoints(tAtOnePlace, { 100.0f, 100.0f, 200.0f, 200.0f }, 250)) {
            tShape.push_back({ rPoint.mX, rPoint.mY });
        }
        tLabels.insert(tShape);
        tSquares++;
    }
    EXPECT_GE(tSquares, 2);
    EXPECT_EQ(static_cast<int>(tLabels.size()), tSquares) << "two combatants carry the same name";
}

} // namespace
