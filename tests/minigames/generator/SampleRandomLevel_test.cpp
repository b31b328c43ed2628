// A generated floor from the sample data, end to end: the meadow's west exit leads to
// "RANDOMLEVEL", the sample generator script makes and dresses the floor, the export
// becomes the active level, the party stands on the entrance, and the floor's
// constructor places a ladder, a chest per treasure and a golem per spawn.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"

#include "GeneratorFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleRandomLevel : public ktest::SampleMapTest
{
protected:
    ktest::GeneratorScope mScope;
};

TEST_F(SampleRandomLevel, TheMeadowsWestExitLeadsToAWalkableGeneratedFloor)
{
    // The floor's seed comes from rand(): a fixed one gives a floor with treasure.
    srand(7);
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Maps/Sample/Constructor.lua");
    AdventureLevel* rMeadow = AdventureLevel::Fetch();
    ASSERT_NE(rMeadow, nullptr);
    EXPECT_TRUE(rMeadow->DoesExitExist("ToDepths"));
    TilemapActor* rLeader = rMeadow->LocatePlayerActor();
    ASSERT_NE(rLeader, nullptr);

    rMeadow->SetTransitionDestination("RANDOMLEVEL", "Nonexistant");
    for (int i = 0; i < 40 && AdventureLevel::Fetch() == rMeadow; i++) Ticks(1);
    Ticks(2);
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;

    AdventureLevel* rFloor = AdventureLevel::Fetch();
    ASSERT_NE(rFloor, nullptr);
    ASSERT_NE(rFloor, rMeadow);
    EXPECT_STREQ(rFloor->GetName(), "RandomLevel");
    EXPECT_GT(rFloor->GetMapWidth(), 40);
    EXPECT_EQ(rFloor->GetLayers()->GetListSize(), 8);
    ASSERT_EQ(rFloor->LocatePlayerActor(), rLeader);

    const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
    EXPECT_FLOAT_EQ(rFloor->GetPlayerStartX(), static_cast<float>(rPlaced.mEntranceX));
    EXPECT_FLOAT_EQ(rFloor->GetPlayerStartY(), static_cast<float>(rPlaced.mEntranceY));
    EXPECT_EQ(static_cast<int>(rLeader->GetWorldX()) / 16, rPlaced.mEntranceX);
    EXPECT_EQ(static_cast<int>(rLeader->GetWorldY()) / 16, rPlaced.mEntranceY);
    // The entrance is floor, and the leader is not stuck in a wall.
    EXPECT_FALSE(rFloor->GetClipAt(rPlaced.mEntranceX * 16.0f + 8.0f, rPlaced.mEntranceY * 16.0f + 8.0f, 0.0f));

    ASSERT_GT(rPlaced.GetTreasureCount(), 0);
    EXPECT_EQ(rFloor->GetChestList()->GetListSize(), rPlaced.GetTreasureCount());
    EXPECT_NE(rFloor->GetChestList()->GetElementByName("Random Chest 0"), nullptr);
    EXPECT_TRUE(rFloor->DoesExitExist("Ladder Down"));
    EXPECT_EQ(rFloor->GetSpawnList()->GetListSize(), rPlaced.GetSpawnCount());
}

} // namespace
