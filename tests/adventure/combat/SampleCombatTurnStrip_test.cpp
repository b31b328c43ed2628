// The turn-order strip in the sample's golem fight: who acts next, read off the strip,
// on the right as it starts and on the left with the Left-sided Turn Order option on.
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

// The Left-sided Turn Order option on: the strip stands at the top left, the next to act
// in its first square at x 20, nothing of it left at the top right, and the party's
// frames moved down under it with their health texts still whole.
TEST_F(SampleCombatText, TheLeftTurnOrderOptionPutsTheStripAtTheTopLeft)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    struct LeftOrderGuard
    {
        ~LeftOrderGuard()
        {
            if (AdventureCombatUI::Fetch()) AdventureCombatUI::Fetch()->SetLeftTurnOrder(false);
        }
    } tGuard;
    Combat()->SetLeftTurnOrder(true);
    ktest::StderrCapture tQuiet;
    Tick();
    const CombatDisplayPack* rHead = static_cast<const CombatDisplayPack*>(Combat()->GetTurnOrder()->GetHead());
    ASSERT_TRUE(rHead && rHead->rEntity);
    BirchBitmap* rImage = rHead->rImage ? rHead->rImage : rHead->rEntity->GetTurnPortrait();
    ASSERT_NE(rImage, nullptr);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    const ktest::CanvasRect tSquare{ 20.0f, 6.0f, 20.0f + static_cast<float>(rImage->GetTrueWidth()),
                                     6.0f + static_cast<float>(rImage->GetTrueHeight()) };
    const ktest::CanvasReadback tAlone([&] { rImage->Draw(20.0f, 6.0f); });
    const auto tLetters = ktest::BrightPoints(tAlone, tSquare, 250);
    EXPECT_GT(tLetters.size(), 20u) << rHead->rEntity->GetName() << "'s square carries no name";
    EXPECT_GT(ktest::ShareStillBright(tScreen, tLetters, 250), 0.9f) << "the first square at the top left does not show "
                                                                    << rHead->rEntity->GetName();

    const ktest::CanvasReadback tStrip([&] { Combat()->RenderTurnOrder(); });
    EXPECT_TRUE(ktest::BrightPoints(tStrip, { 700.0f, 0.0f, 1366.0f, 72.0f }, 40).empty()) << "the strip still shows at the top right";

    const ktest::CanvasRect tBack = PlaceOf("Root/Images/AdventureUI/Combat/TurnOrderBack");
    BirchFont* rDescription = DataLibrary::Fetch()->GetFont("Adventure Combat Description");
    ASSERT_NE(rDescription, nullptr);
    float tY = tBack.mBottom;
    int tMembers = 0;
    for (int i = 0; i < 4; i++) {
        AdventureCombatEntity* rAlly = Combat()->GetMemberInSlot(i);
        if (!rAlly) continue;
        const ktest::CanvasReadback tText([&] {
            RenderTextToFit(rDescription, 139.0f, 17.0f + tY, 77.0f, "%i / %i", Combat()->ComputeDisplayHP(rAlly), rAlly->GetHealthMax());
        });
        const auto tGlyphs = ktest::BrightPoints(tText, ktest::cxWholeCanvas, ktest::cxGlyphLevel);
        ASSERT_FALSE(tGlyphs.empty());
        EXPECT_GT(ktest::ShareStillBright(tScreen, tGlyphs, ktest::cxGlyphLevel), 0.95f) << rAlly->GetName() << "'s health text";
        tY += 23.0f;
        tMembers++;
    }
    EXPECT_EQ(tMembers, 2);
}

} // namespace
