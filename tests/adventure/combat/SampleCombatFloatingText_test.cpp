// The texts and numbers that float over the sample's combatants as an action plays out,
// read off drawn pixels: an effect's text stands clear of the name plate of the foe it
// lands on, a heal floats the health it gave back, and a critical hit's number carries
// its mark.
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
    AdventureCombatEntity* rZev = ZevUpAgainstLastingFoes(60);
    ASSERT_NE(rZev, nullptr);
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

// With a sure aim (a raise of 1000 to accuracy) every blow of one side is a critical hit.
// Each of that side's red numbers carries "CRITICAL!" over its figures, in sight on the
// screen, from its first tick to its last: ink above the figures, as wide and as tall as
// the word. The golem's swing has no animation, so its criticals show only so.
TEST_F(SampleCombatText, ACriticalHitsNumberCarriesItsMarkOnEitherSide)
{
    struct Case
    {
        const char* mSide;
        bool mPartyStrikes;
    };
    const Case cxCases[] = { { "the party strikes", true }, { "the foes strike", false } };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSide);
        {
            ktest::StderrCapture tQuiet;
            ASSERT_TRUE(StartTheGolemFight());
            ASSERT_NE(WaitForPlayer(), nullptr);
        }
        srand(11);
        MakeTheFoesLast();
        std::vector<AdventureCombatEntity*> tParty, tFoes;
        for (int i = 0; i < 4; i++) {
            if (AdventureCombatEntity* rMember = Combat()->GetMemberInSlot(i)) tParty.push_back(rMember);
        }
        for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tFoes.push_back(static_cast<AdventureCombatEntity*>(rEntry->rData));
        }
        for (AdventureCombatEntity* rMember : tParty) {
            rMember->SetHealthMax(5000);
            rMember->SetHealth(5000);
        }
        for (AdventureCombatEntity* rStriker : rCase.mPartyStrikes ? tParty : tFoes) rStriker->ApplyEffect("Sure Aim", 11, 1000, 99);
        const std::vector<AdventureCombatEntity*>& rStruckSide = rCase.mPartyStrikes ? tFoes : tParty;
        BirchFont* rDamage = DataLibrary::Fetch()->GetFont("Adventure Combat Damage");
        ASSERT_NE(rDamage, nullptr);
        const ktest::CanvasReadback tWordAlone([&] { rDamage->DrawText(300.0f, 300.0f, 0, 1.0f, "CRITICAL!"); });
        const CanvasRect tWord = BoundsOf(BrightPoints(tWordAlone, cxWholeCanvas, 100));
        ASSERT_FALSE(tWord.IsEmpty());

        std::set<const AdventureCombatAnimation*> tStruckNumbers;
        int tRead = 0;
        for (int i = 0; i < 4000 && tRead < 6 && InCombat(); i++) {
            // Drawn every tick as the game does: the field places the cards the numbers stand over.
            Combat()->Render();
            if (PlayerUp()) AttackTheFirstTarget();
            Tick();
            for (BirchLinkedListEntry* rEntry = Combat()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                AdventureCombatAnimation* rNumber = static_cast<AdventureCombatAnimation*>(rEntry->rData);
                // Direct damage: a red number that plays no sound of its own.
                if (rNumber->GetMode() != AdventureCombatAnimation::cxModeNumber || rNumber->GetColor().g > 0.0f ||
                    rNumber->GetSoundEffect()) {
                    continue;
                }
                if (rNumber->GetTimer() == 0) {
                    for (const AdventureCombatEntity* rStruck : rStruckSide) {
                        if (rNumber->IsSuspendingDamageTicking(rStruck)) tStruckNumbers.insert(rNumber);
                    }
                }
                if (!tStruckNumbers.count(rNumber) || (rNumber->GetTimer() != 0 && rNumber->GetTimer() != 25)) continue;
                char tFigures[16];
                std::snprintf(tFigures, sizeof(tFigures), "%i", rNumber->GetNumber());
                const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
                const ktest::CanvasReadback tShown([&] { rNumber->Render(); });
                const ktest::CanvasReadback tDigits([&] {
                    rDamage->DrawText(rNumber->GetXPosition() - static_cast<float>(rDamage->GetTextWidth(tFigures)) / 2.0f,
                                      rNumber->ComputeTextTop(rDamage->GetTextHeight()), 0, 1.0f, tFigures);
                });
                const auto tDigitInk = BrightPoints(tDigits, cxWholeCanvas, 100);
                ASSERT_FALSE(tDigitInk.empty()) << tFigures << " stands off the canvas";
                // The mark: the number's ink above its figures' top row.
                int tFiguresTop = tDigitInk.front().mY;
                for (const auto& rPoint : tDigitInk) tFiguresTop = std::min(tFiguresTop, rPoint.mY);
                std::vector<ktest::CanvasPoint> tMark;
                for (const auto& rPoint : BrightPoints(tShown, cxWholeCanvas, 100)) {
                    if (rPoint.mY < tFiguresTop - 1) tMark.push_back(rPoint);
                }
                tRead++;
                ASSERT_FALSE(tMark.empty()) << "the critical " << tFigures << " at tick " << rNumber->GetTimer() << " carries no mark";
                const CanvasRect tMarkBox = BoundsOf(tMark);
                EXPECT_NEAR(tMarkBox.mRight - tMarkBox.mLeft, tWord.mRight - tWord.mLeft, 3.0f) << "the mark over " << tFigures << " is not the word";
                EXPECT_NEAR(tMarkBox.mBottom - tMarkBox.mTop, tWord.mBottom - tWord.mTop, 3.0f) << "the mark over " << tFigures << " is not the word";
                EXPECT_GT(ktest::ShareStillBright(tScreen, tMark, 100), 0.95f) << "the mark over " << tFigures << " is covered";
            }
        }
        EXPECT_GE(tRead, 4) << "too few of the side's blows were read";
    }
}

} // namespace
