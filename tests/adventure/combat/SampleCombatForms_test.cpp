// Zev's forms in the sample's golem fight, played from the main menu: the figures the
// fight reads for him are those of the form he wears.
#include "adventure/combat/SampleCombatTextFixture.h"

namespace {

using ktest::SampleCombatText;

// In the Golem form he rolls his turn from a lower speed and initiative, dodges less and
// takes less slashing and more flaming damage than in his own shape.
TEST_F(SampleCombatText, TheGolemFormsFiguresAreTheFightsFigures)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight("LM_ExecuteScript('Data/Adventure/Campfire/Forms/Zev_Golem.lua', 'Loaded')"));
    AdventureCombatEntity* rZev = Combat()->GetPartyMemberS("Zev");
    ASSERT_NE(rZev, nullptr);
    ASSERT_STREQ(rZev->GetForm(), "Golem");
    ASSERT_NE(WaitForPlayer(), nullptr);
    // Each round's roll for his turn adds his initiative to his speed.
    EXPECT_EQ(rZev->GetBaseSpeed(), 9);
    EXPECT_EQ(rZev->GetBaseInitiative(), 1);
    EXPECT_EQ(rZev->GetDodgeBonus(), rZev->GetEvadeGrowthTerm() + 1);
    EXPECT_FLOAT_EQ(rZev->GetResistanceTo(0), 0.7f);
    EXPECT_FLOAT_EQ(rZev->GetResistanceTo(3), 1.1f);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
