// Doors and their wall segments in every collision layer's ray engine: opening hides
// the four segments named from the door's slot, closing restores them, and a removed
// door's segments are hidden without renaming those of the doors after it.
#include "CollisionFixtures.h"

#include "adventure/field/DoorPackage.h"
#include "adventure/field/RCELine.h"
#include "adventure/field/RayCollisionEngine.h"
#include "support/WorldFixture.h"
#include "world/tilemaps/ObjectInfoPack.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

class AdventureDoors : public ktest::WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        const colfix::Rows tRoom(6, std::vector<int>(8, 0));
        mLevel.InstallLayers({tRoom, tRoom});
        for (int i = 0; i < 3; i++) {
            char tName[8];
            snprintf(tName, sizeof(tName), "D%i", i);
            ObjectInfoPack tDoor = {tName, const_cast<char*>("Door"), 16.0f * (i + 1), 16.0f, 16.0f, 16.0f, 0, nullptr};
            mLevel.HandleObject(&tDoor);
        }
        mLevel.CompileAfterParse();
        // Each door's four edges in every layer, unless the build gave them already.
        for (int tLayer = 0; tLayer < mLevel.GetRayCollisionEnginesTotal(); tLayer++) {
            RayCollisionEngine* rEngine = mLevel.GetRayCollisionEngine(tLayer);
            for (int tSlot = 0; tSlot < 3; tSlot++) {
                const float tX = 16.0f * (tSlot + 1);
                const float tEdges[4][4] = {{tX, 16, tX + 16, 16}, {tX, 32, tX + 16, 32}, {tX, 16, tX, 32}, {tX + 16, 16, tX + 16, 32}};
                for (int tSide = 0; tSide < 4; tSide++) {
                    char tName[32];
                    AdventureLevel::GetDoorLineName(tName, sizeof(tName), tSlot, tSide);
                    if (rEngine->GetLineList()->GetElementByName(tName)) continue;
                    rEngine->RegisterVariableLine(tName, tEdges[tSide][0], tEdges[tSide][1], tEdges[tSide][2], tEdges[tSide][3]);
                }
            }
        }
    }
    // Whether all four segments of the slot are hidden (true) or all in place (false)
    // in every layer; fails the test when they disagree.
    bool Hidden(int pSlot)
    {
        int tHidden = 0;
        int tTotal = 0;
        for (int tLayer = 0; tLayer < mLevel.GetRayCollisionEnginesTotal(); tLayer++) {
            for (int tSide = 0; tSide < 4; tSide++) {
                char tName[32];
                AdventureLevel::GetDoorLineName(tName, sizeof(tName), pSlot, tSide);
                const RCELine* rLine = static_cast<const RCELine*>(mLevel.GetRayCollisionEngine(tLayer)->GetLineList()->GetElementByName(tName));
                EXPECT_NE(rLine, nullptr) << tName;
                if (!rLine) continue;
                tTotal++;
                if (rLine->mX1 < 0.0f) tHidden++;
            }
        }
        EXPECT_TRUE(tHidden == 0 || tHidden == tTotal) << "slot " << pSlot;
        return tHidden > 0;
    }

    colfix::GridLevel mLevel;
};

TEST_F(AdventureDoors, NamesComeFromTheSlotAndTheSide)
{
    char tName[32];
    AdventureLevel::GetDoorLineName(tName, sizeof(tName), 2, 3);
    EXPECT_STREQ(tName, "2|3");
    EXPECT_EQ(mLevel.GetRayCollisionEnginesTotal(), 2);
}

TEST_F(AdventureDoors, OpenAndCloseSwitchTheirOwnSegments)
{
    mLevel.OpenDoor("D2");
    EXPECT_TRUE(mLevel.IsDoorOpen("D2"));
    EXPECT_TRUE(Hidden(2));
    EXPECT_FALSE(Hidden(1));
    EXPECT_FALSE(Hidden(0));
    mLevel.CloseDoor("D2");
    EXPECT_FALSE(Hidden(2));
}

TEST_F(AdventureDoors, RemovingADoorHidesItAndLeavesTheOthersTheirNames)
{
    mLevel.RemoveObject("Door", "D0");
    EXPECT_TRUE(Hidden(0));
    // D2 now sits in slot 1 of the list, but opens the segments it was built with.
    mLevel.OpenDoor("D2");
    EXPECT_TRUE(Hidden(2));
    EXPECT_FALSE(Hidden(1));
    mLevel.CloseDoor("D2");
    EXPECT_FALSE(Hidden(2));
    EXPECT_TRUE(Hidden(0));
    mGarbage.Flush();
}

} // namespace
