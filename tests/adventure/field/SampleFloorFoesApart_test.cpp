// The golems of the sample's generated floors stand apart: none is drawn on another where
// the floor sets them down, nor after they have walked their rounds for a while.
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
