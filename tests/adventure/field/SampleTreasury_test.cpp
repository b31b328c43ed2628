// The sample treasury as a player meets it: its constructor builds a dark room lit by a
// brazier and the leader's lamp over a drifting backdrop, and walking onto the loose
// floor tile shakes the room. Start-up loads the field's own art.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/AdventureLight.h"
#include "adventure/field/OverlayPackage.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using SampleTreasury = ktest::SampleMapTest;

// The constructor has to run first, since the level and the actor Zev that the later checks read
// come out of it. The asserts stop the test before a null pointer is used, and the walk comes last
// because it changes both the shake timer and Zev's position.
TEST_F(SampleTreasury, DarkRoomWithLampsBackdropAndATremor)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Maps/Treasury/Constructor.lua", 1, "N", 0.0);
        mLua->ExecuteLuaFile("Data/Maps/Treasury/Constructor.lua", 1, "N", 1.0);
        // Stop hands back what both runs printed. A script failure that is reported as text rather
        // than as a return value shows up here, and the whole output is shown when the check
        // fails.
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    TilemapActor* rZev = Actor("Zev");
    ASSERT_NE(rZev, nullptr);
    EXPECT_EQ(rLevel->LocatePlayerActor(), rZev);

    // Gloom, one brazier and the leader's own light.
    EXPECT_TRUE(rLevel->IsLightingActive());
    EXPECT_NEAR(rLevel->GetAmbientLight().b, 0.14f, 1e-6f);
    // Exactly one light has to be listed before the head is cast and asked for its name; an empty
    // list would give nothing to read.
    ASSERT_EQ(rLevel->GetLightList()->GetListSize(), 1);
    EXPECT_STREQ(static_cast<AdventureLight*>(rLevel->GetLightList()->GetHead())->GetName(), "Brazier");
    EXPECT_TRUE(rLevel->DoesPlayerHaveLightSource());

    const OverlayPackage* rBackdrop = rLevel->GetBackgroundPack(0);
    ASSERT_NE(rBackdrop, nullptr);
    EXPECT_NE(rBackdrop->rImage, nullptr);
    EXPECT_FLOAT_EQ(rBackdrop->mAlpha, 1.0f);
    EXPECT_FLOAT_EQ(rBackdrop->mAutoscrollX, 0.25f);

    // East along the floor onto the loose tile.
    EXPECT_LE(rLevel->GetShakeTimer(), 0);
    Key(true, SDL_SCANCODE_RIGHT);
    int tShakeTicks = 0;
    // The loop ends on the first tick that leaves the timer above 0, so tShakeTicks holds the
    // tremor's length near its start. If the tile is not reached within 150 ticks it stays 0,
    // which fails the check for more than 30.
    for (int i = 0; i < 150 && tShakeTicks == 0; i++) {
        Ticks(1);
        if (rLevel->GetShakeTimer() > 0) tShakeTicks = rLevel->GetShakeTimer();
    }
    Key(false, SDL_SCANCODE_RIGHT);
    EXPECT_GT(tShakeTicks, 30) << "Zev reached x " << rZev->GetWorldX();
    EXPECT_GT(rZev->GetWorldX(), 100.0f);
}

using SampleFieldArt = ktest::SampleDataTest;

TEST_F(SampleFieldArt, StartUpLoadsTheFieldsObjectsBarAndMarks)
{
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    // Output that names FieldObjects fails the test too, even where the word "Failed" is not
    // printed.
    EXPECT_EQ(tPrinted.find("FieldObjects"), std::string::npos) << tPrinted;
    for (const char* tPath : {"Root/Images/Sprites/Objects/LadderTop", "Root/Images/Sprites/Objects/RopeBot",
                              "Root/Images/Sprites/Objects/ChestC", "Root/Images/Sprites/Objects/SwitchUp",
                              "Root/Images/AdventureUI/Stamina/BarOver", "Root/Images/AdventureUI/Stamina/BarUnder",
                              "Root/Images/Sprites/Spotted/Exclamation", "Root/Images/Sprites/Spotted/Question",
                              "Root/Images/Sprites/EnemyPoof/0", "Root/Images/Sprites/EnemyPoof/3"}) {
        EXPECT_NE(mLibrary->GetEntry(tPath), nullptr) << tPath;
    }
}

} // namespace
