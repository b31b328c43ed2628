// The sample maps' field enemies as a player sees them: every ray of the sight cone the
// game draws, facing each of the eight ways, stops at the first wall tile it meets and
// inside the map, as the meadow golem by the top edge and the cave's golem and wasp
// among the rock walls show.
#include "adventure/NewGameGuard.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleSightCone : public ktest::SampleMapTest
{
protected:
    // The new game's scripts set the experience table and the adventure's script paths.
    ktest::NewGameGuard mNewGame;
};

TEST_F(SampleSightCone, EveryRayOfTheDrawnConeStopsAtTheFirstWallAndInsideTheMap)
{
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
    }
    struct Case { const char* mConstructor; const char* mEnemy; };
    const Case cxCases[] = {
        { "Data/Maps/Meadow/Constructor.lua", "Meadow Golem" },
        { "Data/Maps/Cave/Constructor.lua", "Cave Golem" },
        { "Data/Maps/Cave/Constructor.lua", "Cave Wasp" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mEnemy);
        {
            ktest::StderrCapture tQuiet;
            mLua->ExecuteLuaFile(rCase.mConstructor);
        }
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        ASSERT_NE(rLevel, nullptr);
        TilemapActor* rEnemy = Actor(rCase.mEnemy);
        ASSERT_NE(rEnemy, nullptr);
        ASSERT_TRUE(rEnemy->IsEnemy());
        const float tWidth = static_cast<float>(rLevel->GetMapWidth()) * 16.0f;
        const float tHeight = static_cast<float>(rLevel->GetMapHeight()) * 16.0f;
        const float tCX = rEnemy->GetWorldX() + 4.0f;
        const float tCY = rEnemy->GetWorldY() + 4.0f;
        const int tDepth = rEnemy->GetCollisionDepth();
        int tWalled = 0;
        for (int tFacing = 0; tFacing < 8; tFacing++) {
            // As the drawing aims it: facing 0 is north, each step 45 degrees clockwise.
            rEnemy->SetViewAngle(static_cast<float>(tFacing) * 45.0f - 90.0f);
            const std::vector<TilemapActor::SightRayEnd> tEnds = rEnemy->ComputeViewConeEnds(rLevel);
            ASSERT_GT(tEnds.size(), 90u);
            for (const TilemapActor::SightRayEnd& rEnd : tEnds) {
                EXPECT_TRUE(rEnd.mX >= 0.0f && rEnd.mY >= 0.0f && rEnd.mX <= tWidth && rEnd.mY <= tHeight)
                    << "facing " << tFacing << ": a ray ends at " << rEnd.mX << ", " << rEnd.mY << " off the map";
                // Every pixel the ray crosses up to its end is free of walls.
                const float tLength = std::sqrt((rEnd.mX - tCX) * (rEnd.mX - tCX) + (rEnd.mY - tCY) * (rEnd.mY - tCY));
                bool tThroughWall = false;
                for (float t = 0.0f; t <= tLength; t += 0.5f) {
                    const float tX = tCX + (rEnd.mX - tCX) * t / tLength;
                    const float tY = tCY + (rEnd.mY - tCY) * t / tLength;
                    tThroughWall = tThroughWall || rLevel->IsWallAt(tX, tY, tDepth);
                }
                EXPECT_FALSE(tThroughWall) << "facing " << tFacing << ": a ray to " << rEnd.mX << ", " << rEnd.mY
                                           << " crosses a wall";
                if (tLength < rEnemy->GetViewDistance() - 1.0f) tWalled++;
            }
        }
        // Some rays of these enemies do meet walls or the edge.
        EXPECT_GT(tWalled, 0);
    }
    mMaps->ReceiveLevel(nullptr);
}

// The meadow's south stairs lie in its bottom wall: the golem looking down at them from the
// path's east end sees up to their top and no further. Every ray the drawing casts stays out
// of the steps drawn in the meadow's walls, and the rays aimed at the stairs end on the top
// edge of their picture, not on the grass short of it where the exit reaches for the leader.
TEST_F(SampleSightCone, TheConeStopsAtTheStairsInTheWall)
{
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_NE(rGolem, nullptr);
    // The drawn steps, in pixels: the west stairs and the south stairs, the latter last.
    const float cxSteps[][4] = { { 0.0f, 32.0f, 16.0f, 48.0f }, { 144.0f, 112.0f, 16.0f, 16.0f } };
    const float* rStairs = cxSteps[1];
    ASSERT_TRUE(rLevel->DoesExitExist("ToCave"));
    const auto OnTheSteps = [&](float pX, float pY) {
        for (const auto& rSteps : cxSteps) {
            if (pX >= rSteps[0] && pY >= rSteps[1] && pX < rSteps[0] + rSteps[2] && pY < rSteps[1] + rSteps[3]) return true;
        }
        return false;
    };
    // Up and right of the stairs, as far as the golem's sight reaches down to them.
    rGolem->SetPositionByPixel(rStairs[0] + 24.0f, rStairs[1] - 46.0f);
    rGolem->SetViewAngle(135.0f);
    const float tCX = rGolem->GetWorldX() + 4.0f;
    const float tCY = rGolem->GetWorldY() + 4.0f;
    int tOnTheStairs = 0;
    for (const TilemapActor::SightRayEnd& rEnd : rGolem->ComputeViewConeEnds(rLevel)) {
        const float tLength = std::sqrt((rEnd.mX - tCX) * (rEnd.mX - tCX) + (rEnd.mY - tCY) * (rEnd.mY - tCY));
        bool tInside = false;
        for (float t = 0.0f; t <= tLength && tLength > 0.0f; t += 0.5f) {
            tInside = tInside || OnTheSteps(tCX + (rEnd.mX - tCX) * t / tLength, tCY + (rEnd.mY - tCY) * t / tLength);
        }
        EXPECT_FALSE(tInside) << "a ray to " << rEnd.mX << ", " << rEnd.mY << " runs into the stairs";
        if (rEnd.mX >= rStairs[0] && rEnd.mX < rStairs[0] + rStairs[2] && std::fabs(rEnd.mY - rStairs[1]) < 1.0f) tOnTheStairs++;
    }
    EXPECT_GT(tOnTheStairs, 0) << "no ray reaches the stairs";
    mMaps->ReceiveLevel(nullptr);
}

} // namespace
