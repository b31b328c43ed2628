// One fight after another in the sample: a fight that ends while the player is still
// choosing a target leaves none of that choice behind, and the next fight opens on a
// clean command grid and plays its first command.
#include "adventure/combat/SampleCombatTextFixture.h"

namespace {

using ktest::SampleCombatText;

// The golem's fight ends while a party member's skill waits for its target (the foes fall
// to something other than the command); a wasp fight opened by script then starts on the
// grid, with no target being picked and no sublist open, and its first attack lands.
TEST_F(SampleCombatText, AFightEndedWhileATargetIsChosenLeavesTheNextOneClean)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
    }
    ChooseSkill(0);
    ASSERT_TRUE(Combat()->IsTargetting());
    ASSERT_EQ(Combat()->GetSubmenuStack()->GetListSize(), 1);
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<AdventureCombatEntity*>(rEntry->rData)->SetHealth(0);
    }
    for (int i = 0; i < 600 && InCombat() && !Combat()->IsCombatEnding(); i++) Tick();
    ASSERT_TRUE(Combat()->IsCombatEnding() && Combat()->IsVictory());
    // Z, pressed on until the counted-in victory takes it and closes.
    for (int i = 0; i < 3000 && InCombat() && Combat()->GetEndingStage() < 10; i++) Tick();
    for (int i = 0; i < 60 && InCombat(); i++) Tap(SDL_SCANCODE_Z);
    ASSERT_FALSE(InCombat());
    EXPECT_FALSE(Combat()->IsTargetting()) << "the closed fight still picks a target";
    EXPECT_EQ(Combat()->GetSelectedAbility(), nullptr);
    EXPECT_EQ(Combat()->GetSubmenuStack()->GetListSize(), 0) << "the closed fight keeps a sublist open";
    for (int i = 0; i < 40 && WorldDialogue::Fetch()->IsVisible(); i++) ReadTheLineOut();
    ASSERT_FALSE(WorldDialogue::Fetch()->IsVisible());

    ASSERT_TRUE(mLua->LoadLuaString("AC_SetProperty('Activate')\n"
                                    "LM_ExecuteScript('Data/Adventure/Combat/Parties/Sting Wasp.lua')") &&
                mLua->ExecuteLoadedFile());
    ASSERT_TRUE(InCombat());
    ASSERT_EQ(Combat()->GetEnemyList()->GetListSize(), 2);
    AdventureCombatEntity* rUp = WaitForPlayer();
    ASSERT_NE(rUp, nullptr);
    EXPECT_FALSE(Combat()->IsTargetting()) << "the new fight opened on a target choice";
    EXPECT_EQ(Combat()->GetSelectedAbility(), nullptr);
    EXPECT_EQ(Combat()->GetSubmenuStack()->GetListSize(), 0);
    int tFoesHealth = 0;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tFoesHealth += static_cast<AdventureCombatEntity*>(rEntry->rData)->GetHealth();
    }
    AttackTheFirstTarget();
    EXPECT_TRUE(rUp->GetActionFlag() || PlayerUp() != rUp) << "the first command of the new fight was not played";
    int tFoesHealthAfter = 0;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tFoesHealthAfter += static_cast<AdventureCombatEntity*>(rEntry->rData)->GetHealth();
    }
    EXPECT_LT(tFoesHealthAfter, tFoesHealth) << "the attack reached no wasp";
    EXPECT_FALSE(Combat()->IsTargetting());
}

} // namespace
