// The sample data's combat screen: start-up loads the placeholder art written at
// build time and the combat fonts' aliases, so the screen finds every font, image
// and status icon, and the sample combatants' portraits and ability icons exist.
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/TilemapActor.h"
#include "boot/Startup.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using SampleCombatArt = ktest::SampleDataTest;

TEST_F(SampleCombatArt, StartUpGivesTheCombatScreenAllItsArt)
{
    ktest::ValueGuard<BirchFont*> tFontGuard(TilemapActor::xrReinforcementFont, TilemapActor::xrReinforcementFont);
    AdventureCombatUI::ResetCombatStatics();
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("not found"), std::string::npos) << tPrinted;

    {
        AdventureCombatUI tScreen;
        tScreen.Construct();
        EXPECT_TRUE(tScreen.AreResourcesLoaded());
        EXPECT_TRUE(AdventureCombatUI::xAreIconsValid);
    }
    for (const char* rPath : { "Root/Images/Portraits/Combat/Zev", "Root/Images/Portraits/Turn/StingWasp",
                               "Root/Images/AdventureUI/Abilities/Riposte" }) {
        EXPECT_NE(mLibrary->GetEntry(rPath), nullptr) << rPath;
    }
    AdventureCombatUI::ResetCombatStatics();
}

} // namespace
