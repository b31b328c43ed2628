// The preview over the target in the sample's golem fight, played from the main menu: the
// party's attacks take what it promises, with Radavidovi's Rally up and without it.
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
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
        rEnemy->SetHealthMax(5000);
        rEnemy->SetHealth(5000);
    }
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

} // namespace
