// The sample meadow's two minigame triggers: a full step onto the running track or the
// dance floor (once its offer is taken) starts its game with the sample art, once until
// the tile is left.
#include "adventure/field/AdventureLevel.h"
#include "minigames/dance/DAvaVurovGame.h"
#include "minigames/dance/DAvaVurovr.h"
#include "minigames/running/RunningMinigame.h"
#include "support/SampleMapFixture.h"

#include <gtest/gtest.h>

namespace {

using SampleMinigames = ktest::SampleMapTest;

TEST_F(SampleMinigames, TheTrackAndTheFloorStartTheirGamesWithTheSampleArt)
{
    mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    auto tStep = [this](const char* pName, double pFull) {
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Trigger.lua", 2, "S", pName, "N", pFull);
    };

    tStep("Running Track", 1.0);
    RunningMinigame* rRun = rLevel->GetRunningMinigame();
    ASSERT_NE(rRun, nullptr);
    EXPECT_TRUE(rRun->IsConstructed());
    EXPECT_TRUE(rRun->IsActive());
    EXPECT_NE(rRun->GetRunnerFrame(0, 0), nullptr);
    EXPECT_NE(rRun->GetCompanionFrame(2, 3), nullptr);
    tStep("Running Track", 1.0);
    EXPECT_EQ(rLevel->GetRunningMinigame(), rRun) << "standing on the track starts no second game";
    tStep("Running Track", 0.0);
    tStep("Running Track", 1.0);
    EXPECT_NE(rLevel->GetRunningMinigame(), nullptr);
    rLevel->ReceiveRunningMinigame(nullptr);

    // The floor first says what the dance asks and offers it; choosing to dance starts it.
    tStep("Dance Floor", 1.0);
    EXPECT_EQ(rLevel->GetDanceMinigame(), nullptr);
    mLua->ExecuteLuaFile("Data/Maps/Meadow/DanceFloor.lua", 1, "S", "Dance");
    DAvaVurovGame* rDance = rLevel->GetDanceMinigame();
    ASSERT_NE(rDance, nullptr);
    EXPECT_TRUE(rDance->IsActive());
    for (int i = 0; i < DAvaVurovGame::cxImages; i++) EXPECT_NE(rDance->GetImage(i), nullptr) << i;
    EXPECT_EQ(rDance->GetInstructions().size(), 20u);
    DAvaVurovr* rLead = rDance->GetLeadDancer();
    ASSERT_NE(rLead, nullptr);
    EXPECT_EQ(rLead->GetMoveCount(), 7);
    ASSERT_NE(rDance->GetDancer("Back"), nullptr);
    EXPECT_EQ(rDance->GetDancer("Back")->GetMoveCount(), 1);
    rLevel->ReceiveKPopMinigame(nullptr);
}

} // namespace
