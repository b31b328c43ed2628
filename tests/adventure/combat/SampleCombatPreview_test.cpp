// The preview over the target in the sample's golem fight, played from the main menu: the
// party's attacks take what it promises, with Radavidovi's Rally up and without it, and a
// critical hit, which takes more, says so over its target; a tonic's preview shows the
// health it gives back.
#include "adventure/combat/SampleCombatTextFixture.h"

#include "adventure/combat/ACInfoBox.h"

#include <cstdio>

namespace {

using ktest::SampleCombatText;

// With Rally up and without it, a plain hit takes from its target what the preview over
// the target promised ("Dmg: n"); a critical hit, which the preview does not count, is left out.
TEST_F(SampleCombatText, EachHitDealsWhatItsPreviewPromisedWithAndWithoutRally)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    MakeTheFoesLast();
    bool tRallied = false;
    int tCompared[2] = { 0, 0 }; // plain hits compared without and with the raise
    for (int tTurn = 0; tTurn < 40 && (tCompared[0] < 2 || tCompared[1] < 2); tTurn++) {
        AdventureCombatEntity* rUp = WaitForPlayer();
        ASSERT_NE(rUp, nullptr) << "the fight ended at turn " << tTurn;
        if (!tRallied && tCompared[0] >= 2 && std::strcmp(rUp->GetName(), "Radavidovi") == 0) {
            UseRally();
            tRallied = rUp->IsEffectPresent("Rally");
            ASSERT_TRUE(tRallied) << "Rally was not used";
            continue;
        }
        const bool tRaised = rUp->IsEffectPresent("Rally");
        MoveCursorTo(0);
        Tap(SDL_SCANCODE_Z);
        Tick(30);
        ASSERT_TRUE(Combat()->IsTargetting());
        // The previews are made as the field is drawn.
        const ktest::CanvasReadback tTargets([&] { Combat()->Render(); });
        int tPromised = -1;
        for (BirchLinkedListEntry* rEntry = Combat()->GetTargetInfoBoxes()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const ACInfoBox* rBox = static_cast<const ACInfoBox*>(rEntry->rData);
            for (int i = 0; i < rBox->mLineCount; i++) std::sscanf(rBox->mLines[i], "Dmg: %d", &tPromised);
        }
        ASSERT_GT(tPromised, 0) << "no damage in the preview";
        AdventureCombatEntity* rTarget =
            static_cast<AdventureCombatEntity*>(Combat()->GetTargetList()->GetElementBySlot(Combat()->GetTargetCursor()));
        ASSERT_NE(rTarget, nullptr);
        const int32_t tBefore = rTarget->GetHealth();
        Tap(SDL_SCANCODE_Z);
        bool tCritical = false;
        for (int i = 0; i < 200 && Combat()->IsAnythingAnimating(); i++) {
            for (BirchLinkedListEntry* rEntry = Combat()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                const AdventureCombatAnimation* rText = static_cast<const AdventureCombatAnimation*>(rEntry->rData);
                tCritical = tCritical || (rText && rText->GetText() && !std::strcmp(rText->GetText(), "CRITICAL!"));
            }
            Tick();
        }
        const int32_t tDealt = tBefore - rTarget->GetHealth();
        if (tCritical || tDealt == 0) continue; // a critical hit or a miss
        EXPECT_EQ(tDealt, tPromised) << rUp->GetName() << (tRaised ? " with Rally" : " without Rally");
        tCompared[tRaised ? 1 : 0]++;
    }
    EXPECT_GE(tCompared[0], 2);
    EXPECT_GE(tCompared[1], 2);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// A critical hit deals more than the preview promised, and says so: "CRITICAL!" rises
// over the struck enemy's card, inside the canvas and not covered by anything drawn.
TEST_F(SampleCombatText, ACriticalHitSaysSoOverTheCardItStrikes)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
    }
    MakeTheFoesLast();
    bool tRead = false;
    for (int tTurn = 0; tTurn < 20 && !tRead; tTurn++) {
        ASSERT_NE(WaitForPlayer(), nullptr) << "the fight ended at turn " << tTurn;
        MoveCursorTo(0);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        const AdventureCombatEntity* rTarget =
            static_cast<AdventureCombatEntity*>(Combat()->GetTargetList()->GetElementBySlot(Combat()->GetTargetCursor()));
        ASSERT_NE(rTarget, nullptr);
        { const ktest::CanvasReadback tChoosing([&] { Combat()->Render(); }); }
        Tap(SDL_SCANCODE_Z);
        for (int i = 0; i < 200 && Combat()->IsAnythingAnimating(); i++) {
            for (BirchLinkedListEntry* rEntry = Combat()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                AdventureCombatAnimation* rText = static_cast<AdventureCombatAnimation*>(rEntry->rData);
                if (!rText->GetText() || std::strcmp(rText->GetText(), "CRITICAL!") != 0 || rText->GetTimer() != 10) continue;
                float tCardX = -1.0f;
                for (BirchLinkedListEntry* rCard = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rCard; rCard = rCard->rNext) {
                    const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rCard->rData);
                    if (rRecord->rEntity == rTarget && rRecord->rImage) {
                        tCardX = rRecord->mCurrentX + static_cast<float>(rRecord->rImage->GetTrueWidth()) / 2.0f;
                    }
                }
                const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
                const ktest::CanvasReadback tAlone([&] { rText->Render(); });
                const auto tGlyphs = ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel);
                ASSERT_FALSE(tGlyphs.empty()) << "CRITICAL! is drawn off the canvas";
                const ktest::CanvasRect tBox = ktest::BoundsOf(tGlyphs);
                EXPECT_LT(tBox.mLeft, tCardX);
                EXPECT_GT(tBox.mRight, tCardX) << "CRITICAL! spans x " << tBox.mLeft << "-" << tBox.mRight << ", the card's middle is "
                                               << tCardX;
                EXPECT_GT(ktest::ShareStillBright(tScreen, tGlyphs, ktest::cxGlyphLevel), 0.95f) << "CRITICAL! is covered";
                tRead = true;
            }
            Tick();
        }
    }
    EXPECT_TRUE(tRead) << "no critical hit in 20 turns";
}

// A Healing Tonic aimed at a hurt member previews what it gives back: its whole dose
// while the member misses more than that, and only the missing health when less is
// missing, since the health never rises past its most.
TEST_F(SampleCombatText, ATonicsPreviewShowsTheHealthItGivesBack)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    AdventureCombatEntity* rUp = WaitForPlayer();
    ASSERT_NE(rUp, nullptr);
    int tCell = -1;
    for (int i = 0; i < 2; i++) {
        AdventureItem* rItem = i == 0 ? rUp->GetItemA() : rUp->GetItemB();
        if (rItem && !std::strcmp(rItem->GetName(), "Healing Tonic")) tCell = 10 + i;
    }
    ASSERT_GE(tCell, 0) << rUp->GetName() << " wears no tonic in an item slot";
    rUp->SetHealth(rUp->GetHealthMax() / 2);
    MoveCursorTo(tCell);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(Combat()->IsTargetting());
    ASSERT_NO_FATAL_FAILURE(AimAt(rUp));
    Tick(30);
    struct Case
    {
        int32_t mMissing;
        int mShown;
    };
    const int32_t tMost = rUp->GetHealthMax();
    ASSERT_GT(tMost, 60);
    for (const Case& rCase : { Case{ tMost - 1, 30 }, Case{ 10, 10 }, Case{ 0, 0 } }) {
        rUp->SetHealth(tMost - rCase.mMissing);
        // The previews are made as the field is drawn.
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        int tHeal = -1;
        for (BirchLinkedListEntry* rEntry = Combat()->GetTargetInfoBoxes()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const ACInfoBox* rBox = static_cast<const ACInfoBox*>(rEntry->rData);
            for (int i = 0; i < rBox->mLineCount; i++) std::sscanf(rBox->mLines[i], "Heal: %d", &tHeal);
        }
        EXPECT_EQ(tHeal, rCase.mShown) << "missing " << rCase.mMissing << " of " << tMost;
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
