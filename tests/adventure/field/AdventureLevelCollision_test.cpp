// The adventure level's collision queries as tables: tile shapes and offsets, layers
// and points off the map, actors as obstacles, straight-line walks, "Set Collision",
// and the ray engines the level builds for its layers.
#include "adventure/field/AdventureLevel.h"

#include "CollisionFixtures.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/Global.h"
#include "support/ValueGuard.h"
#include "world/entities/EntityManager.h"
#include "world/tilemaps/TileLayer.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

using colfix::GridLevel;
using colfix::Rows;

class LevelCollision : public ::testing::Test
{
protected:
    ktest::ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, 16.0f};
    ktest::ValueGuard<EntityManager*> mEntitiesGuard{Global::Shared()->gEntityManager, nullptr};
};

TEST_F(LevelCollision, GetClipAtFollowsTilesShapesAndTheMapEdge)
{
    GridLevel tLevel;
    // Layer 0: a left half, a right half, open, a top half / a bottom-right triangle, solid.
    // Layer 1: a right half where layer 0 has its left half.
    tLevel.InstallLayers({{{14, 16, 0, 5}, {9, 1, 0, 0}}, {{16, 0, 0, 0}, {0, 0, 0, 0}}});
    struct Case
    {
        float mX, mY;
        int mLayer;
        bool mBlocked;
    };
    const Case tCases[] = {
        {-5.0f, 4.0f, 0, true},     // tile 0 by truncation toward zero, offset -5: left half
        {-5.0f, 4.0f, 1, false},    // the same offset in a right half
        {-20.0f, 4.0f, 0, true},    // tile -1
        {4.0f, 4.0f, 0, true},
        {12.0f, 4.0f, 0, false},
        {20.0f, 4.0f, 0, false},    // right half, offset 4
        {24.0f, 4.0f, 0, true},     // right half, offset 8
        {32.0f, 4.0f, 0, false},    // on the right edge of tile 1: tile 2, offset 0, open
        {51.0f, 7.0f, 0, true},     // top half at (3, 7)
        {51.0f, 8.0f, 0, false},    // and at (3, 8)
        {8.0f, 24.0f, 0, true},     // bottom-right triangle at (8, 8): 16 >= 16
        {8.0f, 23.0f, 0, false},    // and at (8, 7)
        {20.0f, 20.0f, 0, true},    // solid
        {40.0f, 20.0f, 0, false},   // open
        {64.0f, 4.0f, 0, true},     // column 4 of 4
        {4.0f, 32.0f, 0, true},     // row 2 of 2
        {40.0f, 20.0f, 2, true},    // layer out of range
        {40.0f, 20.0f, -1, true},
        {NAN, 20.0f, 0, true},      // off the map: not a number, infinite, beyond int range
        {40.0f, NAN, 0, true},
        {INFINITY, 20.0f, 0, true},
        {-INFINITY, 20.0f, 0, true},
        {3.5e10f, 20.0f, 0, true},
        {-3.5e10f, 20.0f, 0, true},
    };
    for (const Case& rCase : tCases) {
        EXPECT_EQ(tLevel.GetClipAt(rCase.mX, rCase.mY, 0.0f, rCase.mLayer), rCase.mBlocked)
            << rCase.mX << "," << rCase.mY << " layer " << rCase.mLayer;
    }
    EXPECT_TRUE(tLevel.GetClipAt(4.0f, 4.0f, 0.0f));
    EXPECT_FALSE(tLevel.GetClipAt(12.0f, 4.0f, 0.0f));
}

TEST_F(LevelCollision, ShapesAreSolidWhereTheirTableSays)
{
    struct Case
    {
        int mValue, mX, mY;
        bool mSolid;
    };
    const Case tCases[] = {
        {0, 0, 0, false},  {1, 15, 15, true},  {4, 7, 15, true},   {4, 8, 8, false},  {5, 3, 7, true},   {5, 3, 8, false},
        {6, 7, 8, false},  {6, 8, 15, true},   {7, 8, 7, true},    {7, 8, 9, true},   {7, 8, 10, false}, {18, 0, 14, false},
        {8, 5, 6, true},   {8, 5, 7, false},   {17, 9, 9, true},   {9, 8, 8, true},   {9, 8, 7, false},  {10, 5, 5, true},
        {10, 6, 5, false}, {14, 7, 0, true},   {14, 8, 0, false},  {15, 2, 5, true},  {15, 13, 5, false}, {15, 14, 5, true},
        {16, 8, 0, true},  {19, 5, 4, true},   {19, 5, 5, false},  {20, 7, 8, true},  {20, 8, 8, false}, {24, 8, 7, false},
        {24, 8, 8, true},  {25, 0, 8, true},   {25, 0, 7, false},  {26, 7, 7, false}, {26, 7, 8, true},  {27, 2, 9, true},
        {27, 3, 9, false}, {28, 13, 0, true},  {28, 12, 0, false}, {29, 7, 7, true},  {29, 8, 7, false}, {30, 8, 7, true},
        {30, 8, 8, false}, {39, 7, 8, true},   {39, 7, 7, false},  {40, 8, 8, true},  {40, 7, 8, false}, {2, 8, 8, true},
        {255, 0, 0, true}, {14, -5, 0, true},  {16, -5, 0, false},
    };
    for (const Case& rCase : tCases) {
        int tX = rCase.mX;
        int tY = rCase.mY;
        EXPECT_EQ(AdventureLevel::IsClippedWithin(static_cast<uint8_t>(rCase.mValue), tX, tY), rCase.mSolid)
            << "value " << rCase.mValue << " at " << rCase.mX << "," << rCase.mY;
    }
}

// Counts the points a line walk tests; nothing is blocked.
class CountingLevel : public GridLevel
{
public:
    using AdventureLevel::GetClipAt;
    bool GetClipAt(float pX, float pY, float, int) override
    {
        mPoints.emplace_back(pX, pY);
        return false;
    }
    std::vector<std::pair<float, float>> mPoints;
};

TEST_F(LevelCollision, LineWalksTestOnePointPerPixelButNotTheEnd)
{
    CountingLevel tCounter;
    EXPECT_FALSE(tCounter.IsLineClipped(10.0f, 10.0f, 11.5f, 10.0f, 0));
    EXPECT_TRUE(tCounter.mPoints.empty());
    EXPECT_FALSE(tCounter.IsLineClipped(10.0f, 10.0f, 13.0f, 14.0f, 0));
    ASSERT_EQ(tCounter.mPoints.size(), 5u);
    EXPECT_FLOAT_EQ(tCounter.mPoints[0].first, 10.0f);
    EXPECT_FLOAT_EQ(tCounter.mPoints[4].first, 12.4f);
    EXPECT_FLOAT_EQ(tCounter.mPoints[4].second, 13.2f);

    GridLevel tLevel;
    tLevel.InstallLayers({{{0, 0, 1, 0, 0}}});
    EXPECT_TRUE(tLevel.IsLineClipped(4.0f, 8.0f, 76.0f, 8.0f, 0));     // through the solid tile
    EXPECT_FALSE(tLevel.IsLineClipped(4.0f, 8.0f, 30.0f, 8.0f, 0));    // stops short of it
    EXPECT_FALSE(tLevel.IsLineClipped(4.0f, 8.0f, 32.0f, 8.0f, 0));    // ends on its edge, not tested
    EXPECT_TRUE(tLevel.IsLineClipped(4.0f, 8.0f, 30.0f, 8.0f, 1));     // no such layer
    EXPECT_TRUE(tLevel.IsLineClipped(4.0f, 8.0f, 3e9f, 8.0f, 0));      // walks off the map
    EXPECT_TRUE(tLevel.IsLineClipped(4.0f, 8.0f, NAN, 8.0f, 0));
    EXPECT_TRUE(tLevel.IsLineClipped(4.0f, 8.0f, 30.0f, INFINITY, 0));
}

TEST_F(LevelCollision, SetCollisionChangesOnlyTilesOnTheMap)
{
    GridLevel tLevel;
    tLevel.InstallLayers({{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}});
    tLevel.CompileAfterParse();
    struct Case
    {
        int mX, mY, mLayer;
        bool mChanges;
    };
    const Case tCases[] = {
        {1, 1, 0, true}, {0, 1, 1, true}, {1, 1, 3, false}, {1, 1, -1, false},
        {-1, 0, 0, false}, {0, -1, 0, false}, {2, 0, 0, false}, {0, 2, 0, false},
    };
    for (const Case& rCase : tCases) {
        GridLevel tFresh;
        tFresh.InstallLayers({{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}});
        tFresh.SetCollision(rCase.mX, rCase.mY, rCase.mLayer, 257);
        int tChanged = 0;
        for (int tLayer = 0; tLayer < 2; tLayer++)
            for (int x = 0; x < 2; x++)
                for (int y = 0; y < 2; y++) tChanged += tFresh.Pack(tLayer).mClipGrid[x][y] != 0;
        EXPECT_EQ(tChanged, rCase.mChanges ? 1 : 0) << rCase.mX << "," << rCase.mY << " layer " << rCase.mLayer;
        if (rCase.mChanges) EXPECT_EQ(tFresh.Pack(rCase.mLayer).mClipGrid[rCase.mX][rCase.mY], 1) << "stored as one byte";
    }

    // Movement sees the change at once; the drawn view cones keep the built outline.
    tLevel.SetCollision(1, 0, 0, 1);
    EXPECT_TRUE(tLevel.GetClipAt(20.0f, 4.0f, 0.0f, 0));
    float tX = 0.0f;
    float tY = 0.0f;
    tLevel.GetLineCollision(0, 4.0f, 4.0f, 60.0f, 4.0f, tX, tY);
    EXPECT_FLOAT_EQ(tX, 60.0f) << "the outline was built from open tiles";
}

TEST_F(LevelCollision, LineCollisionAsksTheLayersEngine)
{
    GridLevel tLevel;
    tLevel.InstallLayers({{{0, 0, 1, 0}}, {{0, 0, 0, 0}}});
    tLevel.CompileAfterParse();
    ASSERT_EQ(tLevel.GetRayCollisionEnginesTotal(), 2);
    EXPECT_EQ(tLevel.GetRayCollisionEngine(2), nullptr);
    struct Case
    {
        int mLayer;
        float mX2;
        float mOutX;
    };
    const Case tCases[] = {{0, 60.0f, 32.0f}, {0, 20.0f, 20.0f}, {1, 60.0f, 60.0f}, {1, 100.0f, 100.0f}, {2, 60.0f, 60.0f}, {-1, 60.0f, 60.0f}};
    for (const Case& rCase : tCases) {
        float tX = 0.0f;
        float tY = 0.0f;
        tLevel.GetLineCollision(rCase.mLayer, 4.0f, 8.0f, rCase.mX2, 8.0f, tX, tY);
        EXPECT_FLOAT_EQ(tX, rCase.mOutX) << "layer " << rCase.mLayer << " to " << rCase.mX2;
        EXPECT_FLOAT_EQ(tY, 8.0f);
    }
}

TEST_F(LevelCollision, ActorsBlockWhenTheirFlagIsSetAndThePlayerBlocksWanderers)
{
    EntityManager tEntities;
    Global::Shared()->gEntityManager = &tEntities;
    TilemapActor tActor;
    tActor.SetPositionByPixel(40.0f, 40.0f);
    tEntities.RegisterPointer("Guard", &tActor);

    GridLevel tLevel;
    tLevel.InstallLayers({Rows(8, std::vector<int>(8, 0))});
    struct Case
    {
        float mX, mY;
        bool mFlag;
        bool mBlocked;
    };
    const Case tCases[] = {
        {44.0f, 44.0f, true, true},  {40.0f, 40.0f, true, true},  {48.0f, 48.0f, true, true},   // edges included
        {48.9f, 48.9f, true, true},  {49.0f, 44.0f, true, false}, {39.5f, 44.0f, true, false},  // truncated first
        {44.0f, 44.0f, false, false}, {NAN, 44.0f, true, false},
    };
    for (const Case& rCase : tCases) {
        tActor.SetCollisionFlag(rCase.mFlag);
        EXPECT_EQ(tLevel.GetEntityClipAt(rCase.mX, rCase.mY, 0.0f), rCase.mBlocked) << rCase.mX << "," << rCase.mY;
        if (std::isfinite(rCase.mX)) EXPECT_EQ(tLevel.GetClipAt(rCase.mX, rCase.mY, 0.0f, 0), rCase.mBlocked);
    }

    // The player's box stops wanderers whatever its flag.
    tActor.SetCollisionFlag(false);
    EXPECT_FALSE(tLevel.GetWanderClipAt(44.0f, 44.0f));
    tLevel.SetPlayerActorID(tActor.GetID());
    EXPECT_TRUE(tLevel.GetWanderClipAt(44.0f, 44.0f));
    EXPECT_FALSE(tLevel.GetWanderClipAt(50.0f, 44.0f));
    EXPECT_FALSE(tLevel.GetWanderClipAt(INFINITY, 44.0f));
    tEntities.LiberatePointerP(&tActor);
}

} // namespace
