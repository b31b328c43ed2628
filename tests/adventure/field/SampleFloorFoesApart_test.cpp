// The golems of the sample's generated floors stand apart: none is drawn on another where
// the floor sets them down, nor after they have walked their rounds for a while. Nor is any
// drawn on a wall: each stands and walks on the floor.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "minigames/generator/GeneratorFixture.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SampleFloorFoesApart : public ktest::SampleMapTest
{
protected:
    // The meadow, then its west exit taken, with rand() seeded first: the floor's seed.
    AdventureLevel* EnterFloor(unsigned pSeed)
    {
        srand(pSeed);
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
        AdventureLevel* rMeadow = AdventureLevel::Fetch();
        if (!rMeadow) return nullptr;
        rMeadow->SetTransitionDestination("RANDOMLEVEL", "Nonexistant");
        for (int i = 0; i < 40 && AdventureLevel::Fetch() == rMeadow; i++) Ticks(1);
        Ticks(2);
        AdventureLevel* rFloor = AdventureLevel::Fetch();
        return rFloor != rMeadow ? rFloor : nullptr;
    }
    std::vector<TilemapActor*> Golems()
    {
        std::vector<TilemapActor*> tGolems;
        for (int i = 0; i < 26; i++) {
            if (TilemapActor* rGolem = Actor(("Random Golem " + std::to_string(i)).c_str())) tGolems.push_back(rGolem);
        }
        return tGolems;
    }
    // Pairs of golems whose figures are drawn on one another: closer than a figure's width
    // side by side and than a tile one above the other.
    std::string GolemsOnEachOther()
    {
        std::string tPairs;
        const std::vector<TilemapActor*> tGolems = Golems();
        for (size_t a = 0; a < tGolems.size(); a++) {
            for (size_t b = a + 1; b < tGolems.size(); b++) {
                const float tDX = std::fabs(tGolems[a]->GetWorldX() - tGolems[b]->GetWorldX());
                const float tDY = std::fabs(tGolems[a]->GetWorldY() - tGolems[b]->GetWorldY());
                if (tDX < 14.0f && tDY < 16.0f) {
                    tPairs += std::string(tGolems[a]->GetName()) + " / " + tGolems[b]->GetName() + " at " +
                              std::to_string(static_cast<int>(tGolems[a]->GetWorldX())) + ", " +
                              std::to_string(static_cast<int>(tGolems[a]->GetWorldY())) + "; ";
                }
            }
        }
        return tPairs;
    }
    // Golems that stand in a wall or are drawn over one: the body (the 8-pixel square from
    // the golem's position) and the figure (its opaque pixels, 3 pixels either side of the
    // body and up to 10 above it) read against the wall tiles. The top two rows of the
    // figure's outline may lie on the wall above, as any figure's standing at its foot do.
    std::string GolemsOnWalls(AdventureLevel* pFloor)
    {
        std::string tFound;
        for (TilemapActor* rGolem : Golems()) {
            const float tX = rGolem->GetWorldX();
            const float tY = rGolem->GetWorldY();
            const auto AnyWall = [&](float pLft, float pTop, float pRgt, float pBot) {
                // Either rectangle is narrower and lower than a tile: every tile it touches
                // holds one of its corners.
                for (const float tCX : { pLft, pRgt }) {
                    for (const float tCY : { pTop, pBot }) {
                        if (pFloor->IsWallAt(tCX, tCY, 0)) return true;
                    }
                }
                return false;
            };
            const bool tBody = AnyWall(tX, tY, tX + 7.0f, tY + 7.0f);
            const bool tFigure = AnyWall(tX - 3.0f, tY - 8.0f, tX + 10.0f, tY + 6.0f);
            if (tBody || tFigure) {
                tFound += std::string(rGolem->GetName()) + (tBody ? " stands in" : " is drawn on") + " a wall at " +
                          std::to_string(static_cast<int>(tX)) + ", " + std::to_string(static_cast<int>(tY)) + "; ";
            }
        }
        return tFound;
    }
    ktest::GeneratorScope mScope;
};

TEST_F(SampleFloorFoesApart, NoGolemStandsOnAnother)
{
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
    }
    for (unsigned tSeed : { 1u, 2u, 3u, 5u, 7u, 11u }) {
        SCOPED_TRACE("rand() seed " + std::to_string(tSeed));
        ASSERT_NE(EnterFloor(tSeed), nullptr);
        ASSERT_GE(Golems().size(), 2u);
        EXPECT_EQ(GolemsOnEachOther(), "") << "where the floor set them down";
        for (int tTick = 0; tTick < 900; tTick += 150) {
            Ticks(150);
            EXPECT_EQ(GolemsOnEachOther(), "") << "after " << tTick + 150 << " ticks";
        }
    }
}

} // namespace

namespace {

TEST_F(SampleFloorFoesApart, GolemsStandAndWalkOnTheFloorClearOfTheWalls)
{
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
    }
    for (unsigned tSeed : { 1u, 2u, 3u, 5u, 7u, 10u, 11u, 13u, 17u, 30u, 40u, 42u }) {
        SCOPED_TRACE("rand() seed " + std::to_string(tSeed));
        AdventureLevel* rFloor = EnterFloor(tSeed);
        ASSERT_NE(rFloor, nullptr);
        ASSERT_GE(Golems().size(), 2u);
        EXPECT_EQ(GolemsOnWalls(rFloor), "") << "where the floor set them down";
        for (int tTick = 0; tTick < 900; tTick += 150) {
            {
                ktest::StderrCapture tQuiet;
                Ticks(150);
            }
            ASSERT_EQ(AdventureLevel::Fetch(), rFloor);
            EXPECT_EQ(GolemsOnWalls(rFloor), "") << "after " << tTick + 150 << " ticks";
        }
    }
}

} // namespace
