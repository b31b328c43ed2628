// Every way out of the sample's maps as a player takes it: each tile of a map's edge that
// its walls leave open is walked straight through with one arrow key held, from the
// tile inside it; the party reaches the map beyond and never stands off the map it
// leaves.
#include "adventure/NewGameGuard.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <strings.h>
#include <tuple>

namespace {

struct EdgeWay
{
    const char* mMap;
    int mTileX;
    int mTileY;
    const char* mLeadsTo;
};

// The open edge tiles of the sample's maps and where each leads.
const EdgeWay cxWays[] = {
    {"Meadow", 0, 2, "RandomLevel"}, // the three tiles of the gap in the meadow's west wall
    {"Meadow", 0, 3, "RandomLevel"},
    {"Meadow", 0, 4, "RandomLevel"},
    {"Meadow", 9, 7, "Cave"},        // the gap in its south wall
    {"Cave", 3, 0, "Meadow"},        // the three tiles of the gap in the cave's top wall
    {"Cave", 4, 0, "Meadow"},
    {"Cave", 5, 0, "Meadow"},
};
const char* const cxMaps[] = {"Meadow", "Cave", "Treasury"};

class SampleMapExits : public ktest::SampleMapTest
{
protected:
    AdventureLevel* Build(const char* pMap)
    {
        ktest::StderrCapture tQuiet;
        const std::string tPath = std::string("Data/Maps/") + pMap + "/Constructor.lua";
        mLua->ExecuteLuaFile(tPath.c_str());
        return AdventureLevel::Fetch();
    }
    // The tiles along the map's edge that its walls leave open at depth 0.
    static void AddOpenEdgeTiles(AdventureLevel* pLevel, const std::string& pMap,
                                 std::set<std::tuple<std::string, int, int>>& rOpen)
    {
        const int tW = pLevel->GetMapWidth();
        const int tH = pLevel->GetMapHeight();
        for (int y = 0; y < tH; y++) {
            for (int x = 0; x < tW; x++) {
                const bool tEdge = x == 0 || y == 0 || x == tW - 1 || y == tH - 1;
                if (tEdge && !pLevel->IsWallAt(x * 16.0f + 8.0f, y * 16.0f + 8.0f, 0)) rOpen.insert({pMap, x, y});
            }
        }
    }
    ktest::NewGameGuard mNewGame;
};

TEST_F(SampleMapExits, EveryOpenEdgeTileOfEveryMapIsAWayToTheMapBeyond)
{
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
    }
    // The open edge tiles, read from each map's walls, are exactly the table's.
    std::set<std::tuple<std::string, int, int>> tOpen;
    for (const char* rMap : cxMaps) {
        AdventureLevel* rLevel = Build(rMap);
        ASSERT_NE(rLevel, nullptr) << rMap;
        AddOpenEdgeTiles(rLevel, rMap, tOpen);
    }
    std::set<std::tuple<std::string, int, int>> tListed;
    for (const EdgeWay& rWay : cxWays) tListed.insert({rWay.mMap, rWay.mTileX, rWay.mTileY});
    EXPECT_EQ(tOpen, tListed);

    for (const EdgeWay& rWay : cxWays) {
        SCOPED_TRACE(std::string(rWay.mMap) + " tile " + std::to_string(rWay.mTileX) + ", " + std::to_string(rWay.mTileY));
        AdventureLevel* rStart = Build(rWay.mMap);
        ASSERT_NE(rStart, nullptr);
        TilemapActor* rLeader = rStart->LocatePlayerActor();
        ASSERT_NE(rLeader, nullptr);
        const int tW = rStart->GetMapWidth();
        const int tH = rStart->GetMapHeight();
        // From the tile inside the edge, outwards.
        int tInX = rWay.mTileX;
        int tInY = rWay.mTileY;
        SDL_Scancode tKey = SDL_SCANCODE_UP;
        if (rWay.mTileX == 0) tInX++, tKey = SDL_SCANCODE_LEFT;
        else if (rWay.mTileX == tW - 1) tInX--, tKey = SDL_SCANCODE_RIGHT;
        else if (rWay.mTileY == 0) tInY++, tKey = SDL_SCANCODE_UP;
        else tInY--, tKey = SDL_SCANCODE_DOWN;
        const std::string tPlace = "AL_SetProperty('Reposition Party', " + std::to_string(tInX * 16 + 4) + ", " +
                                   std::to_string(tInY * 16 + 8) + ")";
        ASSERT_TRUE(mLua->LoadLuaString(tPlace.c_str()) && mLua->ExecuteLoadedFile());

        bool tStayedOn = true;
        std::string tWhere;
        {
            ktest::StderrCapture tQuiet;
            Key(true, tKey);
            for (int i = 0; i < 200 && AdventureLevel::Fetch() == rStart; i++) {
                Ticks(1);
                if (AdventureLevel::Fetch() != rStart) break;
                const float tX = rLeader->GetWorldX();
                const float tY = rLeader->GetWorldY();
                if (tX < 0.0f || tY < 0.0f || tX + 8.0f > tW * 16.0f || tY + 8.0f > tH * 16.0f) {
                    tStayedOn = false;
                    tWhere = std::to_string(tX) + ", " + std::to_string(tY);
                }
            }
            Key(false, tKey);
        }
        EXPECT_TRUE(tStayedOn) << "the leader stood off the map at " << tWhere;
        AdventureLevel* rBeyond = AdventureLevel::Fetch();
        ASSERT_NE(rBeyond, rStart) << "no change of map; the leader stands at " << rLeader->GetWorldX() << ", "
                                   << rLeader->GetWorldY();
        ASSERT_NE(rBeyond, nullptr);
        ASSERT_NE(rBeyond->GetName(), nullptr);
        EXPECT_EQ(strcasecmp(rBeyond->GetName(), rWay.mLeadsTo), 0) << rBeyond->GetName();
        EXPECT_EQ(rBeyond->LocatePlayerActor(), rLeader);
        // A generated floor is walled all round: its way on is a staircase inside it.
        if (!strcasecmp(rWay.mLeadsTo, "RandomLevel")) {
            std::set<std::tuple<std::string, int, int>> tFloorOpen;
            AddOpenEdgeTiles(rBeyond, "RandomLevel", tFloorOpen);
            EXPECT_FALSE(rBeyond->IsWallAt(rLeader->GetWorldX() + 4.0f, rLeader->GetWorldY() + 4.0f, 0))
                << "the party stands on the floor";
            EXPECT_TRUE(tFloorOpen.empty());
        }
    }
}

// The leader walks west into the meadow's gap from wherever along the gap's column it
// comes down: high on the path, on it, or a few pixels below it, as it does coming back
// from the cave. Each start takes the party down to a generated floor.
TEST_F(SampleMapExits, TheMeadowsWestGapTakesTheLeaderFromAnyHeightBesideIt)
{
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
    }
    const int cxStartsY[] = { 34, 40, 46, 48, 52, 56, 58, 61, 66, 72 };
    for (const int tY : cxStartsY) {
        SCOPED_TRACE("leader at y " + std::to_string(tY));
        AdventureLevel* rStart = Build("Meadow");
        ASSERT_NE(rStart, nullptr);
        TilemapActor* rLeader = rStart->LocatePlayerActor();
        ASSERT_NE(rLeader, nullptr);
        const std::string tPlace = "AL_SetProperty('Reposition Party', 20, " + std::to_string(tY) + ")";
        ASSERT_TRUE(mLua->LoadLuaString(tPlace.c_str()) && mLua->ExecuteLoadedFile());
        ASSERT_FALSE(rStart->IsWallAt(rLeader->GetWorldX() + 4.0f, rLeader->GetWorldY() + 4.0f, 0));
        {
            ktest::StderrCapture tQuiet;
            Key(true, SDL_SCANCODE_LEFT);
            for (int i = 0; i < 120 && AdventureLevel::Fetch() == rStart; i++) Ticks(1);
            Key(false, SDL_SCANCODE_LEFT);
        }
        AdventureLevel* rBeyond = AdventureLevel::Fetch();
        ASSERT_NE(rBeyond, rStart) << "no change of map; the leader stands at " << rLeader->GetWorldX() << ", "
                                   << rLeader->GetWorldY();
        ASSERT_NE(rBeyond, nullptr);
        EXPECT_STREQ(rBeyond->GetName(), "RandomLevel");
    }
}

// A player steps onto the meadow's stairs with one short press of an arrow key, from a
// little way off: onto the west stairs at the top step, the middle one and the foot, from
// the rows just above the top step and just under the foot, where the wall above or below
// the stairs stops the leader's box, and onto the south stairs down their middle and along
// either side. The press ends once more than half the leader's box stands on the stairs'
// picture, or after 0.4 seconds: the party goes down without more pushing.
struct StairsStep
{
    int mX;
    int mY;
    SDL_Scancode mKey;
};
const StairsStep cxStairsSteps[] = {
    { 41, 50, SDL_SCANCODE_LEFT },  { 41, 60, SDL_SCANCODE_LEFT },  { 41, 72, SDL_SCANCODE_LEFT },
    { 20, 25, SDL_SCANCODE_LEFT },  { 20, 28, SDL_SCANCODE_LEFT },  { 20, 31, SDL_SCANCODE_LEFT },
    { 41, 73, SDL_SCANCODE_LEFT },  { 41, 76, SDL_SCANCODE_LEFT },  { 41, 79, SDL_SCANCODE_LEFT },
    { 148, 96, SDL_SCANCODE_DOWN }, { 144, 96, SDL_SCANCODE_DOWN }, { 152, 96, SDL_SCANCODE_DOWN },
    // Beside the south stairs' column, the figure over their picture and the box's far
    // side over the wall beside them: from the right, and the same offsets on the left.
    { 154, 96, SDL_SCANCODE_DOWN }, { 156, 96, SDL_SCANCODE_DOWN }, { 158, 96, SDL_SCANCODE_DOWN },
    { 160, 96, SDL_SCANCODE_DOWN }, { 142, 96, SDL_SCANCODE_DOWN }, { 140, 96, SDL_SCANCODE_DOWN },
    { 138, 96, SDL_SCANCODE_DOWN }, { 136, 96, SDL_SCANCODE_DOWN },
};

// The steps drawn in the meadow's walls, in pixels: the west stairs and the south stairs.
const float cxStairsPictures[][4] = { { 0.0f, 32.0f, 16.0f, 48.0f }, { 144.0f, 112.0f, 16.0f, 16.0f } };

// How far, in pixels, the leader's 8-pixel box stands on a picture along one axis.
float OverlapOf(float pBoxStart, float pStart, float pLength)
{
    return std::max(0.0f, std::min(pBoxStart + 8.0f, pStart + pLength) - std::max(pBoxStart, pStart));
}

TEST_F(SampleMapExits, AShortStepOntoTheMeadowsStairsTakesThePartyDown)
{
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
    }
    for (const StairsStep& rFrom : cxStairsSteps) {
        SCOPED_TRACE("leader from " + std::to_string(rFrom.mX) + ", " + std::to_string(rFrom.mY));
        // Each step stands alone: a failed one leaves the next to be tried.
        [&] {
            AdventureLevel* rStart = Build("Meadow");
            ASSERT_NE(rStart, nullptr);
            TilemapActor* rLeader = rStart->LocatePlayerActor();
            ASSERT_NE(rLeader, nullptr);
            const std::string tPlace = "AL_SetProperty('Reposition Party', " + std::to_string(rFrom.mX) + ", " +
                                       std::to_string(rFrom.mY) + ")";
            ASSERT_TRUE(mLua->LoadLuaString(tPlace.c_str()) && mLua->ExecuteLoadedFile());
            ASSERT_EQ(rLeader->GetWorldY(), static_cast<float>(rFrom.mY));
            const bool tDown = rFrom.mKey == SDL_SCANCODE_DOWN;
            const auto HalfOnTheStairs = [&] {
                for (const auto& rPicture : cxStairsPictures) {
                    const float tAcross = tDown ? OverlapOf(rLeader->GetWorldX(), rPicture[0], rPicture[2])
                                                : OverlapOf(rLeader->GetWorldY(), rPicture[1], rPicture[3]);
                    const float tAlong = tDown ? OverlapOf(rLeader->GetWorldY(), rPicture[1], rPicture[3])
                                               : OverlapOf(rLeader->GetWorldX(), rPicture[0], rPicture[2]);
                    if (tAcross > 0.0f && tAlong > 4.0f) return true;
                }
                return false;
            };
            std::string tReleasedAt;
            {
                ktest::StderrCapture tQuiet;
                Key(true, rFrom.mKey);
                for (int i = 0; i < 24 && AdventureLevel::Fetch() == rStart && !HalfOnTheStairs(); i++) Ticks(1);
                tReleasedAt = std::to_string(rLeader->GetWorldX()) + ", " + std::to_string(rLeader->GetWorldY());
                Key(false, rFrom.mKey);
                for (int i = 0; i < 60 && AdventureLevel::Fetch() == rStart; i++) Ticks(1);
            }
            AdventureLevel* rBeyond = AdventureLevel::Fetch();
            ASSERT_NE(rBeyond, rStart) << "no change of map; the key was let go at " << tReleasedAt
                                       << " and the leader stands at " << rLeader->GetWorldX() << ", "
                                       << rLeader->GetWorldY();
            ASSERT_NE(rBeyond, nullptr);
            EXPECT_STREQ(rBeyond->GetName(), tDown ? "Cave" : "RandomLevel");
        }();
    }
}

} // namespace

namespace {

// A way out walked from one side of one of its columns (or rows): the leader starts flush
// against that side, as a player hugging the gap's wall does.
struct ColumnWalk
{
    const char* mMap;
    float mStartX;
    float mStartY;
    SDL_Scancode mKey;
    const char* mLeadsTo;
    SDL_Scancode mAlsoKey = SDL_SCANCODE_UNKNOWN; // held with the first, or none
};

// Every tile of every gap, from both of its sides. The leader's box is 8 pixels square,
// so a tile holds it from its left (or top) pixel to 7 pixels on.
const ColumnWalk cxColumnWalks[] = {
    {"Cave", 48.0f, 24.0f, SDL_SCANCODE_UP, "Meadow"},   // the cave's stairs up, west column
    {"Cave", 55.0f, 24.0f, SDL_SCANCODE_UP, "Meadow"},
    {"Cave", 64.0f, 24.0f, SDL_SCANCODE_UP, "Meadow"},   // middle column
    {"Cave", 71.0f, 24.0f, SDL_SCANCODE_UP, "Meadow"},
    {"Cave", 80.0f, 24.0f, SDL_SCANCODE_UP, "Meadow"},   // east column
    {"Cave", 87.0f, 24.0f, SDL_SCANCODE_UP, "Meadow"},
    {"Cave", 88.0f, 24.0f, SDL_SCANCODE_UP, "Meadow"},   // flush against the gap's east wall
    {"Cave", 80.0f, 24.0f, SDL_SCANCODE_UP, "Meadow", SDL_SCANCODE_RIGHT}, // pressed into its east wall
    {"Cave", 55.0f, 24.0f, SDL_SCANCODE_UP, "Meadow", SDL_SCANCODE_LEFT},  // and into its west wall
    {"Meadow", 144.0f, 96.0f, SDL_SCANCODE_DOWN, "Cave"}, // the meadow's stairs down
    {"Meadow", 152.0f, 96.0f, SDL_SCANCODE_DOWN, "Cave"},
    {"Meadow", 20.0f, 32.0f, SDL_SCANCODE_LEFT, "RandomLevel"}, // the west gap, each row
    {"Meadow", 20.0f, 39.0f, SDL_SCANCODE_LEFT, "RandomLevel"},
    {"Meadow", 20.0f, 48.0f, SDL_SCANCODE_LEFT, "RandomLevel"},
    {"Meadow", 20.0f, 55.0f, SDL_SCANCODE_LEFT, "RandomLevel"},
    {"Meadow", 20.0f, 64.0f, SDL_SCANCODE_LEFT, "RandomLevel"},
    {"Meadow", 20.0f, 72.0f, SDL_SCANCODE_LEFT, "RandomLevel"},
};

// Whether an actor's 8-pixel box lies on the level's map with no wall under any corner.
bool StandsOnTheFloor(AdventureLevel* pLevel, TilemapActor* pActor)
{
    const float tX = pActor->GetWorldX();
    const float tY = pActor->GetWorldY();
    const float tW = pLevel->GetMapWidth() * 16.0f;
    const float tH = pLevel->GetMapHeight() * 16.0f;
    if (tX < 0.0f || tY < 0.0f || tX + 8.0f > tW || tY + 8.0f > tH) return false;
    const int tDepth = pActor->GetCollisionDepth();
    for (const float tCornerX : {tX, tX + 7.0f}) {
        for (const float tCornerY : {tY, tY + 7.0f}) {
            if (pLevel->IsWallAt(tCornerX, tCornerY, tDepth)) return false;
        }
    }
    return true;
}

TEST_F(SampleMapExits, EachColumnOfEachWayOutLeadsTheWholePartyOntoTheFloorBeyond)
{
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
    }
    for (const ColumnWalk& rWalk : cxColumnWalks) {
        SCOPED_TRACE(std::string(rWalk.mMap) + " from " + std::to_string(rWalk.mStartX) + ", " +
                     std::to_string(rWalk.mStartY));
        // Each walk stands alone: a failed one leaves the next to be tried.
        [&] {
            AdventureLevel* rStart = Build(rWalk.mMap);
            ASSERT_NE(rStart, nullptr);
            TilemapActor* rLeader = rStart->LocatePlayerActor();
            ASSERT_NE(rLeader, nullptr);
            ASSERT_NE(rStart->LocateFollowingActor(0), nullptr);
            const std::string tPlace = "AL_SetProperty('Reposition Party', " + std::to_string(rWalk.mStartX) + ", " +
                                       std::to_string(rWalk.mStartY) + ")";
            ASSERT_TRUE(mLua->LoadLuaString(tPlace.c_str()) && mLua->ExecuteLoadedFile());
            ASSERT_TRUE(StandsOnTheFloor(rStart, rLeader));

            bool tStayedOn = true;
            {
                ktest::StderrCapture tQuiet;
                Key(true, rWalk.mKey);
                if (rWalk.mAlsoKey != SDL_SCANCODE_UNKNOWN) Key(true, rWalk.mAlsoKey);
                for (int i = 0; i < 200 && AdventureLevel::Fetch() == rStart; i++) {
                    Ticks(1);
                    if (AdventureLevel::Fetch() == rStart && !StandsOnTheFloor(rStart, rLeader)) tStayedOn = false;
                }
                Key(false, rWalk.mKey);
                if (rWalk.mAlsoKey != SDL_SCANCODE_UNKNOWN) Key(false, rWalk.mAlsoKey);
                Ticks(30);
            }
            EXPECT_TRUE(tStayedOn) << "the leader left the floor of the map it walked on";
            AdventureLevel* rBeyond = AdventureLevel::Fetch();
            ASSERT_NE(rBeyond, rStart) << "no change of map; the leader stands at " << rLeader->GetWorldX() << ", "
                                       << rLeader->GetWorldY();
            ASSERT_NE(rBeyond, nullptr);
            ASSERT_NE(rBeyond->GetName(), nullptr);
            EXPECT_EQ(strcasecmp(rBeyond->GetName(), rWalk.mLeadsTo), 0) << rBeyond->GetName();
            ASSERT_EQ(rBeyond->LocatePlayerActor(), rLeader);
            EXPECT_TRUE(StandsOnTheFloor(rBeyond, rLeader))
                << "the leader arrived at " << rLeader->GetWorldX() << ", " << rLeader->GetWorldY();
            TilemapActor* rFollower = rBeyond->LocateFollowingActor(0);
            ASSERT_NE(rFollower, nullptr) << "the follower was lost";
            EXPECT_TRUE(StandsOnTheFloor(rBeyond, rFollower))
                << "the follower arrived at " << rFollower->GetWorldX() << ", " << rFollower->GetWorldY();
        }();
    }
}

} // namespace
