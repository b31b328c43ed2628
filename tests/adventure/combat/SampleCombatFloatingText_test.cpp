// The texts and numbers that float over the sample's combatants as an action plays out,
// read off drawn pixels: an effect's text stands clear of the name plate of the foe it
// lands on, and a heal floats the health it gave back.
#include "adventure/combat/SampleCombatTextFixture.h"

namespace {

using ktest::BoundsOf;
using ktest::BrightPoints;
using ktest::CanvasRect;
using ktest::SampleCombatText;
using ktest::cxWholeCanvas;

// The name plate at the head of an enemy's portrait: the box of the name's white letters
// on the portrait drawn alone, with the plate's dark margin around them.
CanvasRect NamePlateOf(const CombatDisplayPack* pRecord)
{
    const CanvasRect tPortrait{ pRecord->mCurrentX, pRecord->mCurrentY,
                                pRecord->mCurrentX + static_cast<float>(pRecord->rImage->GetTrueWidth()),
                                pRecord->mCurrentY + static_cast<float>(pRecord->rImage->GetTrueHeight()) };
    const ktest::CanvasReadback tAlone([&] { pRecord->rImage->Draw(pRecord->mCurrentX, pRecord->mCurrentY); });
    const CanvasRect tName = BoundsOf(BrightPoints(tAlone, tPortrait, 250));
    if (tName.IsEmpty()) return tName;
    return { tName.mLeft - 4.0f, tName.mTop - 4.0f, tName.mRight + 4.0f, tName.mBottom + 4.0f };
}

// Zev's Smoke Bomb blinds every foe of the golem fight: each "+Blind (30)" floats up over
// its foe from start to end without a pixel on any foe's name plate, and inside the screen.
TEST_F(SampleCombatText, EffectTextsStandClearOfTheEnemyNamePlates)
{
    AdventureCombatEntity* rZev = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        MakeTheFoesLast();
        rZev = ZevUp();
        ASSERT_NE(rZev, nullptr);
        Tick(60);
    }
    ASSERT_NE(rZev->GetItemA(), nullptr);
    ASSERT_STREQ(rZev->GetItemA()->GetName(), "Smoke Bomb");
    // The field fetches the foes' portraits as it draws them.
    const ktest::CanvasReadback tField([&] { Combat()->Render(); });
    std::vector<std::pair<const CombatDisplayPack*, CanvasRect>> tPlates;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        ASSERT_TRUE(rRecord->rImage && rRecord->rEntity) << "a foe has no portrait";
        const CanvasRect tPlate = NamePlateOf(rRecord);
        ASSERT_FALSE(tPlate.IsEmpty()) << rRecord->rEntity->GetName() << " has no name plate";
        tPlates.push_back({ rRecord, tPlate });
    }
    ASSERT_GE(tPlates.size(), 2u);

    MoveCursorTo(AdventureCombatUI::cxCellItemA);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(Combat()->IsTargetting());
    Tap(SDL_SCANCODE_Z);
    std::set<std::string> tSeen;
    int tLooked = 0;
    for (int i = 0; i < 400 && Combat()->IsAnythingAnimating(); i++) {
        Tick();
        for (BirchLinkedListEntry* rEntry = Combat()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatAnimation* rText = static_cast<AdventureCombatAnimation*>(rEntry->rData);
            if (rText->GetMode() != AdventureCombatAnimation::cxModeText || rText->GetTimer() < 0) continue;
            const ktest::CanvasReadback tAlone([&] { rText->Render(); });
            const auto tInk = BrightPoints(tAlone, cxWholeCanvas, 100);
            if (tInk.empty()) continue;
            tSeen.insert(rText->GetText());
            tLooked++;
            const CanvasRect tBox = BoundsOf(tInk);
            EXPECT_GE(tBox.mTop, 0.0f) << "\"" << rText->GetText() << "\" leaves the screen at its top";
            for (const auto& rPlate : tPlates) {
                EXPECT_FALSE(tBox.Overlaps(rPlate.second))
                    << "\"" << rText->GetText() << "\" at y " << tBox.mTop << "-" << tBox.mBottom << " covers "
                    << rPlate.first->rEntity->GetName() << "'s plate at y " << rPlate.second.mTop << "-" << rPlate.second.mBottom;
            }
        }
    }
    EXPECT_EQ(tSeen.count("+Blind (30)"), 1u);
    EXPECT_GT(tLooked, 20);
}

// Zev, missing 10 health, pours his 30-dose tonic on himself: the green number floats the
// 10 he got back, not the dose. The number is read off its drawing: as many lit pixels as
// the figures expected drawn where it stands, and every one of those lit.
TEST_F(SampleCombatText, AHealFloatsTheHealthItGaveBack)
{
    struct Case
    {
        int mMissing;
        const char* mFloated;
    };
    const Case cxCases[] = { { 10, "10" } };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mFloated);
        AdventureCombatEntity* rZev = nullptr;
        {
            ktest::StderrCapture tQuiet;
            ASSERT_TRUE(StartTheGolemFight());
            rZev = ZevUp();
            ASSERT_NE(rZev, nullptr);
            Tick(60);
        }
        BirchFont* rDamage = DataLibrary::Fetch()->GetFont("Adventure Combat Damage");
        ASSERT_NE(rDamage, nullptr);
        ASSERT_NE(rZev->GetItemB(), nullptr);
        ASSERT_STREQ(rZev->GetItemB()->GetName(), "Healing Tonic");
        rZev->SetHealth(rZev->GetHealthMax() - rCase.mMissing);
        MoveCursorTo(AdventureCombatUI::cxCellItemB);
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(Combat()->IsTargetting());
        Tap(SDL_SCANCODE_Z);
        int tNumbers = 0;
        for (int i = 0; i < 300 && Combat()->IsAnythingAnimating(); i++) {
            Tick();
            for (BirchLinkedListEntry* rEntry = Combat()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                AdventureCombatAnimation* rNumber = static_cast<AdventureCombatAnimation*>(rEntry->rData);
                if (rNumber->GetMode() != AdventureCombatAnimation::cxModeNumber || rNumber->GetTimer() != 5) continue;
                tNumbers++;
                const ktest::CanvasReadback tShown([&] { rNumber->Render(); });
                const ktest::CanvasReadback tExpected([&] {
                    rDamage->DrawText(rNumber->GetXPosition() - static_cast<float>(rDamage->GetTextWidth(rCase.mFloated)) / 2.0f,
                                      rNumber->ComputeTextTop(rDamage->GetTextHeight()), 0, 1.0f, rCase.mFloated);
                });
                const auto tInk = BrightPoints(tShown, cxWholeCanvas, 100);
                const auto tFigures = BrightPoints(tExpected, cxWholeCanvas, 100);
                ASSERT_FALSE(tFigures.empty());
                EXPECT_EQ(tInk.size(), tFigures.size()) << "the number floated is not " << rCase.mFloated;
                EXPECT_GT(ktest::ShareStillBright(tShown, tFigures, 100), 0.95f) << "the number floated is not " << rCase.mFloated;
            }
        }
        EXPECT_EQ(tNumbers, 1);
        EXPECT_EQ(rZev->GetHealth(), rZev->GetHealthMax() - rCase.mMissing + std::atoi(rCase.mFloated));
    }
}

} // namespace
