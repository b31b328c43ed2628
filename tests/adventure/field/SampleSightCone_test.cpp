// The sample maps' field enemies as a player sees them: every ray of the sight cone the
// game draws, facing each of the eight ways, stops at the first wall tile it meets and
// inside the map, as the meadow golem by the top edge and the cave's golem and wasp
// among the rock walls show.
#include "adventure/NewGameGuard.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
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
// of each way off the map, and the rays aimed at the stairs end on their top edge.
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
    const ExitPackage* rStairs = nullptr;
    for (BirchLinkedListEntry* rEntry = rLevel->GetExitList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ExitPackage* rExit = static_cast<const ExitPackage*>(rEntry->rData);
        if (rExit->mY > 96) rStairs = rExit;
    }
    ASSERT_NE(rStairs, nullptr) << "no way off the meadow's bottom";
    const auto InAnyExit = [&](float pX, float pY) {
        for (BirchLinkedListEntry* rEntry = rLevel->GetExitList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const ExitPackage* rExit = static_cast<const ExitPackage*>(rEntry->rData);
            if (pX >= rExit->mX && pY >= rExit->mY && pX < rExit->mX + rExit->mW && pY < rExit->mY + rExit->mH) return true;
        }
        return false;
    };
    // Up and right of the stairs, as far as the golem's sight reaches down to them.
    rGolem->SetPositionByPixel(static_cast<float>(rStairs->mX) + 40.0f, static_cast<float>(rStairs->mY) - 46.0f);
    rGolem->SetViewAngle(135.0f);
    const float tCX = rGolem->GetWorldX() + 4.0f;
    const float tCY = rGolem->GetWorldY() + 4.0f;
    int tOnTheStairs = 0;
    for (const TilemapActor::SightRayEnd& rEnd : rGolem->ComputeViewConeEnds(rLevel)) {
        const float tLength = std::sqrt((rEnd.mX - tCX) * (rEnd.mX - tCX) + (rEnd.mY - tCY) * (rEnd.mY - tCY));
        bool tInside = false;
        for (float t = 0.0f; t <= tLength && tLength > 0.0f; t += 0.5f) {
            tInside = tInside || InAnyExit(tCX + (rEnd.mX - tCX) * t / tLength, tCY + (rEnd.mY - tCY) * t / tLength);
        }
        EXPECT_FALSE(tInside) << "a ray to " << rEnd.mX << ", " << rEnd.mY << " runs into a way off the map";
        if (rEnd.mX >= rStairs->mX && rEnd.mX < rStairs->mX + rStairs->mW && std::fabs(rEnd.mY - rStairs->mY) < 1.0f) tOnTheStairs++;
    }
    EXPECT_GT(tOnTheStairs, 0) << "no ray reaches the stairs";
    mMaps->ReceiveLevel(nullptr);
}

} // namespace
