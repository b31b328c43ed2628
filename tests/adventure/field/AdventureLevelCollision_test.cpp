// The adventure level's collision queries as tables: tile shapes and offsets, layers
// and points off the map, actors as obstacles, straight-line walks, "Set Collision",
// and the ray engines the level builds for its layers.
#include "adventure/field/AdventureLevel.h"

#include "CollisionFixtures.h"
#include "adventure/field/ClimbablePackage.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/field/InflectionPackage.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "support/WorldFixture.h"
#include "core/base/Global.h"
#include "support/ValueGuard.h"
#include "world/entities/EntityManager.h"
#include "world/entities/RootEntity.h"
#include "world/tilemaps/TileLayer.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using colfix::GridLevel;
using colfix::Rows;

// Every test on this fixture counts in tiles of 16 pixels, so x 20 is column 1 at offset 4. The
// expected pixel values in the tables below hold for that size only.
class LevelCollision : public ::testing::Test
{
protected:
    ktest::ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, 16.0f};
    // With no registry in place the answers come from the tile grids and the level's own lists
    // alone. Tests that need actors point the global at a registry that lives in the test body; as
    // a fixture member, this guard outlives those locals.
    ktest::ValueGuard<EntityManager*> mEntitiesGuard{Global::Shared()->gEntityManager, nullptr};
};

// Each row of the table asks for one point on one layer. The grids are written row by row, so the
// first inner list is y 0 to 15 and its fourth value, 5, covers x 48 to 63.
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
    // Column and offset come from truncation, not from rounding down. For x -5, -5 / 16 gives
    // column 0, and the shape of that tile decides with offset -5; for x -20, -20 / 16 gives
    // column -1, which is off the map and blocked whatever the shapes are. Points off the map and
    // unknown layers count as blocked.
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
        {68.0f, 4.0f, 0, true},
        {4.0f, 32.0f, 0, true},     // row 2 of 2
        {4.0f, 40.0f, 0, true},
        {4.0f, -20.0f, 0, true},    // row -1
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
    // Without a layer the query answers for layer 0. The two points tell the layers apart: at x 4
    // layer 0 has its solid left half and layer 1 is open, while at x 12 it is the other way
    // round.
    EXPECT_TRUE(tLevel.GetClipAt(4.0f, 4.0f, 0.0f));
    EXPECT_FALSE(tLevel.GetClipAt(12.0f, 4.0f, 0.0f));
}

// Checks the shape behind each clip value directly, without a map. The numbers are offsets inside
// one tile, so a failure here points at the shape and not at the lookup of the tile.
TEST_F(LevelCollision, ShapesAreSolidWhereTheirTableSays)
{
    struct Case
    {
        int mValue, mX, mY;
        bool mSolid;
    };
    // Many values appear twice, on both sides of an edge: value 14 is solid at x 7 and open at x
    // 8, and value 7 is solid down to y 9 in column 8 and open at y 10. The negative offsets in
    // the last row do occur, because GetClipAt truncates toward zero: value 14 counts x -5 as its
    // left half, value 16 leaves it open.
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
    // Stands in for the level's own test, which the line walk reaches through the virtual call. It
    // has to return false each time, since a blocked point would end the walk early and the count
    // would be too small. The using declaration above keeps the overload without a layer visible,
    // which this override would otherwise hide.
    bool GetClipAt(float pX, float pY, float, int) override
    {
        mPoints.emplace_back(pX, pY);
        return false;
    }
    // The tested points in the order of the walk, summed over all walks made with this object.
    std::vector<std::pair<float, float>> mPoints;
};

// The first half counts the tested points, the second checks what the walk makes of real tiles.
TEST_F(LevelCollision, LineWalksTestOnePointPerPixelButNotTheEnd)
{
    CountingLevel tCounter;
    // A line of 1.5 pixels tests no point at all, not even its start, so such a short step is
    // never reported as clipped.
    EXPECT_FALSE(tCounter.IsLineClipped(10.0f, 10.0f, 11.5f, 10.0f, 0));
    EXPECT_TRUE(tCounter.mPoints.empty());
    // The sides 3 and 4 give a length of 5, hence five points at steps of (0.6, 0.8). The last one
    // is 10 + 4 * 0.6 = 12.4 and 10 + 4 * 0.8 = 13.2, one step before the end at (13, 14).
    EXPECT_FALSE(tCounter.IsLineClipped(10.0f, 10.0f, 13.0f, 14.0f, 0));
    ASSERT_EQ(tCounter.mPoints.size(), 5u);
    EXPECT_FLOAT_EQ(tCounter.mPoints[0].first, 10.0f);
    EXPECT_FLOAT_EQ(tCounter.mPoints[4].first, 12.4f);
    EXPECT_FLOAT_EQ(tCounter.mPoints[4].second, 13.2f);

    GridLevel tLevel;
    // One row of five tiles, solid only in column 2, which covers x 32 up to 48.
    tLevel.InstallLayers({{{0, 0, 1, 0, 0}}});
    EXPECT_TRUE(tLevel.IsLineClipped(4.0f, 8.0f, 76.0f, 8.0f, 0));     // through the solid tile
    EXPECT_FALSE(tLevel.IsLineClipped(4.0f, 8.0f, 30.0f, 8.0f, 0));    // stops short of it
    // The line is 28 pixels long, so the last point tested is x 31, still in the open column 1.
    EXPECT_FALSE(tLevel.IsLineClipped(4.0f, 8.0f, 32.0f, 8.0f, 0));    // ends on its edge, not tested
    EXPECT_TRUE(tLevel.IsLineClipped(4.0f, 8.0f, 30.0f, 8.0f, 1));     // no such layer
    EXPECT_TRUE(tLevel.IsLineClipped(4.0f, 8.0f, 3e9f, 8.0f, 0));      // walks off the map
    EXPECT_TRUE(tLevel.IsLineClipped(4.0f, 8.0f, NAN, 8.0f, 0));
    EXPECT_TRUE(tLevel.IsLineClipped(4.0f, 8.0f, 30.0f, INFINITY, 0));
}

// A change must hit exactly one byte of one layer's grid or nothing at all. The second part shows
// that the grid and the built outline are separate: SetCollision changes only the first.
TEST_F(LevelCollision, SetCollisionChangesOnlyTilesOnTheMap)
{
    GridLevel tLevel;
    tLevel.InstallLayers({{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}});
    // Builds the outlines while both layers are still open; the last check of this test depends on
    // that order.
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
        // A new level for each case, so that the count below sees this case's change only.
        GridLevel tFresh;
        tFresh.InstallLayers({{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}});
        // The value is one more than a byte holds: 257 - 256 = 1 is what the grid keeps.
        tFresh.SetCollision(rCase.mX, rCase.mY, rCase.mLayer, 257);
        // Counts the nonzero tiles of both layers, so a write to a wrong tile or layer is noticed
        // as well as a missing one. The grid is indexed by column first, unlike the rows given to
        // InstallLayers.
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
    // Tile (1, 0) now covers x 16 up to 32 and lies across this line, yet the line reaches its end
    // at x 60. That end is also beyond the map, which is 32 pixels wide: the map's edge adds no
    // segment to an outline.
    tLevel.GetLineCollision(0, 4.0f, 4.0f, 60.0f, 4.0f, tX, tY);
    EXPECT_FLOAT_EQ(tX, 60.0f) << "the outline was built from open tiles";
}

// The answer is the point where the line ends: the first segment it meets, or its own end. A layer
// without an engine stops nothing here, while GetClipAt and IsLineClipped treat an unknown layer
// as blocked.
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
    // The solid tile of layer 0 is column 2, so its left side stands at x 32. The line to x 60
    // ends there and the line to x 20 falls short of it.
    const Case tCases[] = {{0, 60.0f, 32.0f}, {0, 20.0f, 20.0f}, {1, 60.0f, 60.0f}, {1, 100.0f, 100.0f}, {2, 60.0f, 60.0f}, {-1, 60.0f, 60.0f}};
    for (const Case& rCase : tCases) {
        // Starts at zero, which no case expects, so a call that leaves its outputs untouched fails
        // also for the layers that do not exist.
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
    // The actor is a local variable, so it is registered without a delete function.
    tEntities.RegisterPointer("Guard", &tActor);

    GridLevel tLevel;
    // All tiles are open and the map is 128 pixels wide and high, so for the finite points below
    // only the actor can make GetClipAt say blocked.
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
        // Left out for a point that is not a number: the actor test calls it free, but GetClipAt
        // calls it blocked because it is off the map.
        if (std::isfinite(rCase.mX)) EXPECT_EQ(tLevel.GetClipAt(rCase.mX, rCase.mY, 0.0f, 0), rCase.mBlocked);
    }

    // The player's box stops wanderers whatever its flag.
    tActor.SetCollisionFlag(false);
    // With its flag off the actor is no obstacle to wanderers until the level knows it as the
    // player; the same point is then blocked.
    EXPECT_FALSE(tLevel.GetWanderClipAt(44.0f, 44.0f));
    tLevel.SetPlayerActorID(tActor.GetID());
    EXPECT_TRUE(tLevel.GetWanderClipAt(44.0f, 44.0f));
    EXPECT_FALSE(tLevel.GetWanderClipAt(50.0f, 44.0f));
    EXPECT_FALSE(tLevel.GetWanderClipAt(INFINITY, 44.0f));
    // Locals are destroyed in reverse order, so the actor goes before the registry. Taking it out
    // first keeps the registry from holding a pointer to a dead object.
    tEntities.LiberatePointerP(&tActor);
}

// The actor test follows the registry through every change, checked against a plain walk
// of the registry after each of 2,000 seeded steps: actors join (also other entities),
// leave, are deleted, move, switch their flag, and the whole registry is replaced.
TEST_F(LevelCollision, TheActorTestFollowsEveryChangeOfTheRegistry)
{
    GridLevel tLevel;
    tLevel.InstallLayers({Rows(8, std::vector<int>(8, 0))});
    auto tRegistry = std::make_unique<EntityManager>();
    Global::Shared()->gEntityManager = tRegistry.get();
    std::vector<TilemapActor*> tActors;
    auto Reference = [&](int pX, int pY) {
        for (BirchLinkedListEntry* rEntry = tRegistry->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            auto* rEntity = static_cast<RootEntity*>(rEntry->rData);
            if (rEntity->IsOfType(TilemapActor::cxTypeCode) && static_cast<TilemapActor*>(rEntity)->IsPositionClipped(pX, pY)) return true;
        }
        return false;
    };
    // A fixed seed repeats the same sequence of steps, so the step number in a failure message can
    // be reached again.
    srand(24);
    int tBlockedSeen = 0;
    for (int tStep = 0; tStep < 2000; tStep++) {
        const int tRoll = rand() % 100;
        // An empty list forces a join whatever the roll. The later branches rely on this, since
        // they take a random number modulo tActors.size().
        if (tRoll < 20 || tActors.empty()) {
            auto* tActor = new TilemapActor();
            tActor->SetPositionByPixel(static_cast<float>(rand() % 120), static_cast<float>(rand() % 120));
            tActor->SetCollisionFlag(rand() % 4 != 0);
            // The registry gets a delete function here, so it owns the actor. tActors only borrows
            // the pointer and must drop it whenever the actor goes.
            tRegistry->RegisterPointer("Actor", tActor, &RootObject::DeleteThis);
            tActors.push_back(tActor);
        } else if (tRoll < 25) {
            // An entity of another type sits in the same registry list and must never count as an
            // obstacle.
            tRegistry->RegisterPointer("Plain", new RootEntity(), &RootObject::DeleteThis);
        } else if (tRoll < 35) {
            const size_t tSlot = static_cast<size_t>(rand()) % tActors.size();
            // An actor leaves in one of two ways: it is handed back by the registry and deleted
            // here, or it is removed from the list, which leaves the deletion to the function it
            // was registered with. Both take its pointer out of tActors below.
            if (rand() % 2) {
                tRegistry->LiberatePointerP(tActors[tSlot]);
                delete tActors[tSlot];
            } else {
                tRegistry->GetEntityList()->RemoveElementP(tActors[tSlot]);
            }
            tActors.erase(tActors.begin() + static_cast<std::ptrdiff_t>(tSlot));
        } else if (tRoll < 37) {
            // A new registry, perhaps where the old one stood.
            tRegistry.reset();
            // The actors went with their registry, so these pointers are dead. The next step finds
            // the list empty and adds an actor.
            tActors.clear();
            // The old registry is freed before the new one is made, which is what lets the new one
            // land on the same address. Creating it first would rule that case out, and a level
            // that knows its registry by address alone would pass unnoticed.
            tRegistry = std::make_unique<EntityManager>();
            Global::Shared()->gEntityManager = tRegistry.get();
        } else if (tRoll < 75) {
            tActors[static_cast<size_t>(rand()) % tActors.size()]->SetPositionByPixel(static_cast<float>(rand() % 120),
                                                                                      static_cast<float>(rand() % 120));
        } else {
            TilemapActor* rActor = tActors[static_cast<size_t>(rand()) % tActors.size()];
            rActor->SetCollisionFlag(!rActor->GetCollisionFlag());
        }
        for (int tProbe = 0; tProbe < 4; tProbe++) {
            // Half the probes near an actor's box, its edges and just outside them.
            int tX = rand() % 128;
            int tY = rand() % 128;
            if (!tActors.empty() && rand() % 2) {
                const TilemapActor* rNear = tActors[static_cast<size_t>(rand()) % tActors.size()];
                // The offset runs from -1 to 9 while the box covers 0 to 8, so the probes include
                // both edges and the pixel just outside each.
                tX = static_cast<int>(rNear->GetWorldX()) + rand() % 11 - 1;
                tY = static_cast<int>(rNear->GetWorldY()) + rand() % 11 - 1;
            }
            const bool tExpected = Reference(tX, tY);
            tBlockedSeen += tExpected ? 1 : 0;
            // Asked after every step, so the answer must be right at once and not only after a
            // later change.
            ASSERT_EQ(tLevel.GetEntityClipAt(static_cast<float>(tX), static_cast<float>(tY), 0.0f), tExpected)
                << "step " << tStep << " at " << tX << "," << tY;
        }
    }
    // Out of 8,000 probes. Without this the test could pass on points that are nearly all free and
    // prove little.
    EXPECT_GT(tBlockedSeen, 500) << "the walk should meet actors often";
    // tRegistry is destroyed before tLevel, which was declared earlier, so the global must not
    // point at the registry while the level is taken down.
    Global::Shared()->gEntityManager = nullptr;
}

// Records as the map-object reader leaves them, added straight to the level's lists.
DoorPackage* AddDoor(BirchLinkedList* pList, const char* pName, int pX, int pY, bool pWide = false, bool pOpened = false)
{
    // Doors and chests share this record type. They come from Create and go through DeleteThis,
    // unlike the plain records made by AddRecord.
    DoorPackage* tDoor = DoorPackage::Create();
    tDoor->mX = pX;
    tDoor->mY = pY;
    tDoor->mIsWide = pWide;
    tDoor->mIsOpened = pOpened;
    pList->AddElementAsTail(pName, tDoor, &DoorPackage::DeleteThis);
    return tDoor;
}

template <typename Record> Record* AddRecord(BirchLinkedList* pList, const char* pName = "X")
{
    // This is raw memory from malloc and no constructor runs, so Initialize has to come before a
    // caller sets single fields. Callers then fill in what their test needs.
    Record* tRecord = static_cast<Record*>(malloc(sizeof(Record)));
    tRecord->Initialize();
    pList->AddElementAsTail(pName, tRecord);
    return tRecord;
}

void AddSavePoint(AdventureLevel& rLevel, int pX, int pY)
{
    SavePointPackage* tSave = AddRecord<SavePointPackage>(rLevel.GetSavePointList());
    tSave->mX = pX;
    tSave->mY = pY;
}

ClimbablePackage* AddClimbable(AdventureLevel& rLevel, int pX, int pY, int pW, int pH, bool pActive, int pLower, int pUpper)
{
    // The braces below fill the record by position: the rectangle in pixels, a fixed true, whether
    // it is active, then the lower and the upper depth.
    ClimbablePackage* tZone = AddRecord<ClimbablePackage>(rLevel.GetClimbableList());
    *tZone = {pX, pY, pW, pH, true, pActive, pLower, pUpper};
    return tZone;
}

// Objects block whole tiles, with the far edge left out: door A at (32, 48) holds x 32 up to but
// not including 48, so 63.9 is still inside in y and x 48 is free. An inactive climbable blocks
// only its top tile, even when it is two tiles high.
TEST_F(LevelCollision, MapObjectsBlockTheirTiles)
{
    GridLevel tLevel;
    tLevel.InstallLayers({Rows(10, std::vector<int>(10, 0))});
    AddDoor(tLevel.GetDoorList(), "Door A", 32, 48);
    AddDoor(tLevel.GetDoorList(), "Wide", 80, 16, true);
    AddDoor(tLevel.GetDoorList(), "Open", 0, 0, false, true);
    AddDoor(tLevel.GetChestList(), "Chest", 16, 96);
    AddDoor(tLevel.GetFakeChestList(), "Fake", 112, 0);
    AddSavePoint(tLevel, 100, 32);   // not on a tile corner: blocks nothing
    AddSavePoint(tLevel, 96, 64);    // blocks tile (6, 4)
    AddClimbable(tLevel, 48, 112, 16, 32, false, 0, 1);   // inactive: blocks tile (3, 7)
    AddClimbable(tLevel, 64, 112, 16, 32, true, 0, 1);    // active: never blocks
    struct Case
    {
        float mX, mY;
        bool mBlocked;
    };
    const Case tCases[] = {
        {40.0f, 56.0f, true},  {35.0f, 63.9f, true},  {48.0f, 56.0f, false},                       // door A, tile (2, 3)
        {84.0f, 20.0f, true},  {100.0f, 20.0f, true}, {116.0f, 20.0f, false}, {84.0f, 36.0f, false}, // the wide door and its east tile
        {4.0f, 4.0f, false},                                                                          // an opened door
        {20.0f, 100.0f, true}, {120.0f, 4.0f, true},                                                  // chest, fake chest
        {100.0f, 36.0f, false}, {100.0f, 70.0f, true},                                                // save points
        {50.0f, 116.0f, true}, {50.0f, 132.0f, false}, {68.0f, 116.0f, false},                        // climbables
        {NAN, 56.0f, false},
    };
    for (const Case& rCase : tCases) {
        EXPECT_EQ(tLevel.GetEntityClipAt(rCase.mX, rCase.mY, 0.0f), rCase.mBlocked) << rCase.mX << "," << rCase.mY;
        // Checked in one direction only. The point that is not a number is free of objects, yet
        // GetClipAt blocks it as off the map.
        if (rCase.mBlocked) EXPECT_TRUE(tLevel.GetClipAt(rCase.mX, rCase.mY, 0.0f, 0)) << rCase.mX << "," << rCase.mY;
    }
    // CompileAfterParse is not called in this test, so opening and closing a door must change the
    // tile test without it.
    tLevel.OpenDoor("Door A");
    EXPECT_FALSE(tLevel.GetEntityClipAt(40.0f, 56.0f, 0.0f));
    EXPECT_FALSE(tLevel.GetClipAt(40.0f, 56.0f, 0.0f, 0));
    tLevel.CloseDoor("Door A");
    EXPECT_TRUE(tLevel.GetEntityClipAt(40.0f, 56.0f, 0.0f));
}

// Exits and zones compare the point as it is, edges included and without cutting it to whole
// pixels: the exit ends at x 216, so 216.5 is outside, where an actor's box would still have held
// it.
TEST_F(LevelCollision, ExitsStopWanderersAndZonesGiveTheirDepth)
{
    GridLevel tLevel;
    tLevel.InstallLayers({Rows(20, std::vector<int>(20, 0))});
    EXPECT_EQ(tLevel.GetEffectiveDepth(8.0f, 108.0f), -1) << "no zones at all";
    ExitPackage* tExit = AddRecord<ExitPackage>(tLevel.GetExitList(), "Out");
    tExit->mX = 200;
    tExit->mY = 200;
    tExit->mW = 16;
    tExit->mH = 32;
    // The last two values are the depths, lower then upper. The zone runs from y 100 to 116, so
    // its middle is 108: up to and including it the depth is 1, below it 0.
    InflectionPackage* tRamp = AddRecord<InflectionPackage>(tLevel.GetInflectionList());
    *tRamp = {0, 100, 16, 16, 0, 1};
    // Inactive, yet it still gives a depth and counts as a climbable zone. Its middle is also y
    // 108, so y 104 gives 3 and y 112 gives 2.
    AddClimbable(tLevel, 32, 100, 16, 16, false, 2, 3);
    AddClimbable(tLevel, 0, 100, 16, 16, true, 4, 5);  // under the ramp, which is searched first

    struct WanderCase
    {
        float mX, mY;
        bool mBlocked;
    };
    const WanderCase tWander[] = {{200.0f, 200.0f, true}, {216.0f, 232.0f, true}, {216.5f, 232.0f, false}, {199.9f, 210.0f, false}, {NAN, 210.0f, false}};
    for (const WanderCase& rCase : tWander) EXPECT_EQ(tLevel.GetWanderClipAt(rCase.mX, rCase.mY), rCase.mBlocked) << rCase.mX << "," << rCase.mY;
    EXPECT_FALSE(tLevel.GetEntityClipAt(204.0f, 204.0f, 0.0f)) << "exits do not block walkers";

    struct DepthCase
    {
        float mX, mY;
        int mDepth;
        bool mClimbable;
    };
    // The depths 4 and 5 of the covered climbable never appear, which shows that the inflection
    // wins. IsInClimbableZone agrees with the depth in each row: true for inflections too, false
    // where the depth is -1.
    const DepthCase tDepths[] = {
        {8.0f, 108.0f, 1, true},    // half way down: still the upper depth
        {8.0f, 108.5f, 0, true},
        {8.0f, 100.0f, 1, true},
        {8.0f, 116.0f, 0, true},    // edges included
        {8.0f, 116.5f, -1, false},
        {8.0f, 99.0f, -1, false},
        {40.0f, 104.0f, 3, true},   // a climbable decides when no inflection holds the point
        {40.0f, 112.0f, 2, true},
        {49.0f, 104.0f, -1, false},
        {NAN, 104.0f, -1, false},
    };
    for (const DepthCase& rCase : tDepths) {
        EXPECT_EQ(tLevel.GetEffectiveDepth(rCase.mX, rCase.mY), rCase.mDepth) << rCase.mX << "," << rCase.mY;
        EXPECT_EQ(tLevel.IsInClimbableZone(rCase.mX, rCase.mY), rCase.mClimbable) << rCase.mX << "," << rCase.mY;
    }
}

class LevelDoorLines : public ktest::WorldTest
{
protected:
    ktest::ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, 16.0f};
};

TEST_F(LevelDoorLines, DoorsHideAndRestoreTheirOwnSegmentsInEveryLayer)
{
    // A walled room with two doorways in its left wall, at tile rows 3 and 6.
    Rows tRoom(10, std::vector<int>(10, 0));
    // A closed ring of solid tiles. The left wall's inner side is at x 16, and the two gaps made
    // below are the only ways out for a ray.
    for (int i = 0; i < 10; i++) tRoom[0][i] = tRoom[9][i] = tRoom[i][0] = tRoom[i][9] = 1;
    tRoom[3][0] = 0;
    tRoom[6][0] = 0;
    GridLevel tLevel;
    tLevel.InstallLayers({tRoom, tRoom});
    AddDoor(tLevel.GetDoorList(), "D0", 0, 48);
    AddDoor(tLevel.GetDoorList(), "D1", 0, 96);
    // The doors must be in the list by now, because their segments become part of the outlines
    // built here.
    tLevel.CompileAfterParse();

    // Where a ray from inside the room westwards through each doorway ends, per layer.
    auto tReach = [&](int pDoor, int pLayer) {
        // The middle of the doorway's tile: row 3 starts at 48 and row 6 at 96, plus 8. From x 40
        // the ray ends at x 16 when the door is shut and at its own end, x -60, when nothing is in
        // the way.
        const float tY = pDoor == 0 ? 56.0f : 104.0f;
        float tX = 0.0f;
        float tOutY = 0.0f;
        tLevel.GetLineCollision(pLayer, 40.0f, tY, -60.0f, tY, tX, tOutY);
        return tX;
    };
    for (int tLayer = 0; tLayer < 2; tLayer++) {
        EXPECT_FLOAT_EQ(tReach(0, tLayer), 16.0f);
        EXPECT_FLOAT_EQ(tReach(1, tLayer), 16.0f);
    }
    EXPECT_NE(tLevel.GetRayCollisionEngine(1)->GetLineList()->GetElementByName("1|3"), nullptr);

    // Only the second doorway may open, and it must do so in both layers; the first one still
    // stops the ray at x 16.
    tLevel.OpenDoor("D1");
    for (int tLayer = 0; tLayer < 2; tLayer++) {
        EXPECT_FLOAT_EQ(tReach(0, tLayer), 16.0f);
        EXPECT_FLOAT_EQ(tReach(1, tLayer), -60.0f);
    }
    tLevel.CloseDoor("D1");
    EXPECT_FLOAT_EQ(tReach(1, 0), 16.0f);

    // Removing the first door takes its edges away; the second keeps switching its own,
    // though it is now first in the list.
    tLevel.RemoveObject("Door", "D0");
    // Flushed before the next queries, so they cannot lean on anything the removal left waiting
    // there.
    mGarbage.Flush();
    EXPECT_FLOAT_EQ(tReach(0, 0), -60.0f);
    EXPECT_FLOAT_EQ(tReach(1, 0), 16.0f);
    tLevel.OpenDoor("D1");
    EXPECT_FLOAT_EQ(tReach(1, 0), -60.0f);
    EXPECT_FLOAT_EQ(tReach(0, 0), -60.0f);
    // Closing D1 must bring back its own segments only; the doorway of the removed door stays open
    // to the ray.
    tLevel.CloseDoor("D1");
    EXPECT_FLOAT_EQ(tReach(1, 1), 16.0f);
    EXPECT_FLOAT_EQ(tReach(0, 1), -60.0f) << "the removed door stays hidden";
}

} // namespace
