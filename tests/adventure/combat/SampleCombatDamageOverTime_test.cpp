// Effects and stances that last over turns in the sample's fights, played through the
// real turn flow: what the inspection promises a turn is what the holder's turn begin
// takes, with its number, and a stance a skill leaves has a skill that ends it.
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/SampleCombatTextFixture.h"

namespace {

using ktest::SampleCombatText;

// A Sting Wasp joins the golem fight and stings Radavidovi, whose poisoning resistance
// halves the sting's strength of 1: her next turn begin still takes 1 health and floats a 1.
TEST_F(SampleCombatText, AResistedPoisonStingStillTakesHealthAtTheTurnBegin)
{
    srand(7);
    AdventureCombatEntity* rRad = nullptr;
    AdventureCombatEntity* rWasp = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_TRUE(mLua->LoadLuaString("AC_CreateEnemy('Sting Wasp') "
                                        "LM_ExecuteScript('Data/Scripts/Combat/Enemies/Sting Wasp.lua') "
                                        "DL_PopActiveObject()") &&
                    mLua->ExecuteLoadedFile());
        MakeTheFoesLast();
        rRad = MemberUp("Radavidovi");
        ASSERT_NE(rRad, nullptr);
    }
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
        if (std::strcmp(rEnemy->GetName(), "Sting Wasp") == 0) rWasp = rEnemy;
    }
    ASSERT_NE(rWasp, nullptr);
    AdventureCombatAction* rSting = dynamic_cast<AdventureCombatAction*>(ActionNamed(rWasp, "Poison Sting"));
    ASSERT_NE(rSting, nullptr);
    // The turns the poison has left: a turn begin takes one off.
    auto fPoisonTurns = [&] {
        int tTurns = 0;
        for (BirchLinkedListEntry* rEntry = rRad->GetEffectList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const CombatEffectPack* rEffect = static_cast<const CombatEffectPack*>(rEntry->rData);
            if (rEffect->mCode == AdventureCombatEntity::cxCodePoison) tTurns += rEffect->mDuration;
        }
        return tTurns;
    };
    for (int i = 0; i < 40 && fPoisonTurns() == 0; i++) rSting->ExecuteOn(rWasp, rRad);
    ASSERT_GT(fPoisonTurns(), 0) << "the sting never landed";
    rRad->SetHealth(rRad->GetHealthMax() - 5);

    ktest::StderrCapture tQuiet;
    for (int i = 0; i < 600 && Combat()->IsAnythingAnimating(); i++) Tick();
    AttackTheFirstTarget();
    // Her next turn begin, read on the tick it comes.
    int tLost = 0;
    bool tBegun = false;
    for (int i = 0; i < 4000 && !tBegun && InCombat(); i++) {
        const int tTurnsBefore = fPoisonTurns();
        const int tBefore = rRad->GetHealth();
        Tick();
        if (fPoisonTurns() < tTurnsBefore) {
            tBegun = true;
            tLost = tBefore - rRad->GetHealth();
        }
        if (!tBegun && PlayerUp() && PlayerUp() != rRad) AttackTheFirstTarget();
    }
    ASSERT_TRUE(tBegun) << "Radavidovi's next turn never began";
    EXPECT_EQ(tLost, 1);
    bool tFloated = false;
    for (int i = 0; i < 300 && !tFloated; i++) {
        for (BirchLinkedListEntry* rEntry = Combat()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const AdventureCombatAnimation* rNumber = static_cast<const AdventureCombatAnimation*>(rEntry->rData);
            if (rNumber->GetMode() == AdventureCombatAnimation::cxModeNumber && rNumber->GetNumber() == 1) tFloated = true;
        }
        Tick();
    }
    EXPECT_TRUE(tFloated) << "no 1 floated over Radavidovi";
}

// Lunge leaves Zev winded and greys itself; once the shared cooldown is over, a Riposte
// gets his breath back: his next turn finds him in the standard state with Lunge open.
TEST_F(SampleCombatText, ARiposteEndsTheWindedStateALungeLeaves)
{
    srand(11);
    ktest::StderrCapture tQuiet;
    ASSERT_TRUE(StartTheGolemFight());
    MakeTheFoesLast();
    AdventureCombatEntity* rZev = ZevUp();
    ASSERT_NE(rZev, nullptr);
    UseTheSecondSkill();
    ASSERT_NE(ZevUp(), nullptr);
    EXPECT_STREQ(rZev->GetInternalState(), "Winded");
    // The Skills' cooldown runs out over two more turns of his.
    for (int tTurn = 0; tTurn < 2; tTurn++) {
        AttackTheFirstTarget();
        ASSERT_NE(ZevUp(), nullptr);
    }
    ASSERT_EQ(ActionNamed(rZev, "Skills")->GetCooldownRemaining(), 0);
    Tick(60);
    // Riposte, the first of his Skills, on himself.
    ChooseSkill(0);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_NE(ZevUp(), nullptr);
    EXPECT_STREQ(rZev->GetInternalState(), "Standard");
}

} // namespace
