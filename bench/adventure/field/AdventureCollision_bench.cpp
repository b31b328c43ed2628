// Adventure collision, each against a floor measured in the same run: 100 view-cone rays
// through the ray collision engine's buckets against the same rays tested on every
// segment; GetClipAt on a map with 50 doors, 50 chests and 200 actors against a bare
// grid read; and the build of one 128 x 128 collision layer.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/RCELine.h"
#include "adventure/field/RayCollisionEngine.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "firstperson/wad/WADFile.h"
#include "support/BenchContext.h"
#include "world/entities/EntityManager.h"
#include "world/tilemaps/CollisionPack.h"
#include "world/tilemaps/TileLayer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int cxSide = 128;
constexpr int cxRays = 100;
constexpr int cxActors = 200;
constexpr int cxDoors = 50;
constexpr int cxChests = 50;

// A 128 x 128 layer as maps have them: an outer wall, rooms of 16 x 16 tiles with
// doorways, and pillars and shaped tiles scattered in the rooms.
std::vector<std::vector<uint8_t>> MakeColumns()
{
    std::vector<std::vector<uint8_t>> tColumns(cxSide, std::vector<uint8_t>(cxSide, 0));
    srand(128);
    const uint8_t tShapes[] = {4, 5, 6, 9, 10, 14, 16, 19, 20, 24, 25, 26};
    for (int x = 0; x < cxSide; x++) {
        for (int y = 0; y < cxSide; y++) {
            const bool tWall = x % 16 == 0 || y % 16 == 0 || x == cxSide - 1 || y == cxSide - 1;
            const bool tDoorway = (x % 16 >= 7 && x % 16 <= 8) || (y % 16 >= 7 && y % 16 <= 8);
            if (tWall && !tDoorway) tColumns[x][y] = 1;
            else if (!tWall && rand() % 40 == 0) tColumns[x][y] = rand() % 2 ? 1 : tShapes[rand() % sizeof(tShapes)];
        }
    }
    return tColumns;
}

class Layer
{
public:
    Layer() : mColumns(MakeColumns())
    {
        for (auto& rColumn : mColumns) mPointers.push_back(rColumn.data());
        mPack.Initialize();
        mPack.mWidth = cxSide;
        mPack.mHeight = cxSide;
        mPack.mClipGrid = mPointers.data();
    }
    const CollisionPack& Pack() const { return mPack; }
    uint8_t At(int pX, int pY) const { return mColumns[pX][pY]; }

private:
    std::vector<std::vector<uint8_t>> mColumns;
    std::vector<uint8_t*> mPointers;
    CollisionPack mPack;
};

const Layer& SharedLayer()
{
    static const Layer xLayer;
    return xLayer;
}

RayCollisionEngine& SharedEngine()
{
    static RayCollisionEngine xEngine;
    if (!xEngine.IsReady()) xEngine.BuildWith(SharedLayer().Pack());
    return xEngine;
}

// The rays of one enemy's view cone: 100 rays over 90 degrees, 10 tiles long, from a
// point inside a room near its walls and a pillar.
struct Ray
{
    float mX1, mY1, mX2, mY2;
};

std::vector<Ray> ViewCone()
{
    std::vector<Ray> tRays;
    const float tX = 16.0f * 20.5f;
    const float tY = 16.0f * 21.5f;
    for (int i = 0; i < cxRays; i++) {
        const float tAngle = (-45.0f + 90.0f * static_cast<float>(i) / (cxRays - 1)) * 3.14159265f / 180.0f;
        tRays.push_back({tX, tY, tX + 160.0f * cosf(tAngle), tY + 160.0f * sinf(tAngle)});
    }
    return tRays;
}

void BM_ViewConeThroughBuckets(benchmark::State& rState)
{
    RayCollisionEngine& rEngine = SharedEngine();
    const std::vector<Ray> tRays = ViewCone();
    for (auto _ : rState) {
        for (const Ray& rRay : tRays) {
            float tX = 0.0f;
            float tY = 0.0f;
            rEngine.GetShortestIntercept(rRay.mX1, rRay.mY1, rRay.mX2, rRay.mY2, tX, tY);
            benchmark::DoNotOptimize(tX);
            benchmark::DoNotOptimize(tY);
        }
    }
    rState.counters["segments"] = rEngine.GetLineList()->GetListSize();
}
BENCHMARK(BM_ViewConeThroughBuckets);

// The floor: the same rays tested on every segment of the layer.
void BM_ViewConeEverySegment(benchmark::State& rState)
{
    RayCollisionEngine& rEngine = SharedEngine();
    std::vector<const RCELine*> tLines;
    for (BirchLinkedListEntry* rEntry = rEngine.GetLineList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        tLines.push_back(static_cast<const RCELine*>(rEntry->rData));
    const std::vector<Ray> tRays = ViewCone();
    for (auto _ : rState) {
        for (const Ray& rRay : tRays) {
            float tX = rRay.mX2;
            float tY = rRay.mY2;
            for (const RCELine* rLine : tLines) {
                float tHitX = 0.0f;
                float tHitY = 0.0f;
                if (WADFile::GetLineIntersection(rRay.mX1, rRay.mY1, tX, tY, rLine->mX1, rLine->mY1, rLine->mX2, rLine->mY2, &tHitX, &tHitY)) {
                    tX = tHitX;
                    tY = tHitY;
                }
            }
            benchmark::DoNotOptimize(tX);
            benchmark::DoNotOptimize(tY);
        }
    }
}
BENCHMARK(BM_ViewConeEverySegment);

void BM_BuildLayer128(benchmark::State& rState)
{
    const Layer& rLayer = SharedLayer();
    for (auto _ : rState) {
        RayCollisionEngine tEngine;
        tEngine.BuildWith(rLayer.Pack());
        benchmark::DoNotOptimize(tEngine.GetLineList()->GetListSize());
    }
}
BENCHMARK(BM_BuildLayer128)->Unit(benchmark::kMillisecond);

// An adventure level holding the shared layer as its only collision layer, with closed
// doors and chests spread over the map.
class BenchLevel : public AdventureLevel
{
public:
    BenchLevel()
    {
        mCollisionDepthsTotal = 1;
        mCollisionPacks = static_cast<CollisionPack*>(malloc(sizeof(CollisionPack)));
        mCollisionPacks[0].Initialize();
        mCollisionPacks[0].mWidth = cxSide;
        mCollisionPacks[0].mHeight = cxSide;
        mCollisionPacks[0].mClipGrid = static_cast<uint8_t**>(malloc(sizeof(uint8_t*) * cxSide));
        for (int x = 0; x < cxSide; x++) {
            mCollisionPacks[0].mClipGrid[x] = static_cast<uint8_t*>(malloc(cxSide));
            for (int y = 0; y < cxSide; y++) mCollisionPacks[0].mClipGrid[x][y] = SharedLayer().At(x, y);
        }
        srand(50);
        for (int i = 0; i < cxDoors + cxChests; i++) {
            DoorPackage* tRecord = DoorPackage::Create();
            tRecord->mX = 16 * (rand() % cxSide);
            tRecord->mY = 16 * (rand() % cxSide);
            (i < cxDoors ? GetDoorList() : GetChestList())->AddElementAsTail("X", tRecord, &DoorPackage::DeleteThis);
        }
    }
};

// Probe points spread over the map, the same for both benchmarks.
std::vector<std::pair<float, float>> Probes()
{
    std::vector<std::pair<float, float>> tProbes;
    srand(5);
    for (int i = 0; i < 1000; i++) tProbes.emplace_back(static_cast<float>(rand() % (cxSide * 16)), static_cast<float>(rand() % (cxSide * 16)));
    return tProbes;
}

void BM_GetClipAtCrowdedMap(benchmark::State& rState)
{
    BenchStateScope tState;
    TileLayer::cxSizePerTile = 16.0f;
    Global* rGlobal = Global::Shared();
    auto tEntities = std::make_unique<EntityManager>();
    rGlobal->gEntityManager = tEntities.get();
    std::vector<std::unique_ptr<TilemapActor>> tActors;
    srand(9);
    for (int i = 0; i < cxActors; i++) {
        tActors.push_back(std::make_unique<TilemapActor>());
        tActors.back()->SetPositionByPixel(static_cast<float>(rand() % (cxSide * 16)), static_cast<float>(rand() % (cxSide * 16)));
        tActors.back()->SetCollisionFlag(i % 2 == 0);
        tEntities->RegisterPointer("Actor", tActors.back().get());
    }
    {
        BenchLevel tLevel;
        const std::vector<std::pair<float, float>> tProbes = Probes();
        for (auto _ : rState) {
            for (const auto& rProbe : tProbes) benchmark::DoNotOptimize(tLevel.GetClipAt(rProbe.first, rProbe.second, 0.0f, 0));
        }
    }
    for (auto& rActor : tActors) tEntities->LiberatePointerP(rActor.get());
}
BENCHMARK(BM_GetClipAtCrowdedMap);

// The floor: the same probes read straight from the grid.
void BM_GetClipAtBareGrid(benchmark::State& rState)
{
    const Layer& rLayer = SharedLayer();
    const std::vector<std::pair<float, float>> tProbes = Probes();
    for (auto _ : rState) {
        for (const auto& rProbe : tProbes) {
            benchmark::DoNotOptimize(rLayer.At(static_cast<int>(rProbe.first / 16.0f), static_cast<int>(rProbe.second / 16.0f)) != 0);
        }
    }
}
BENCHMARK(BM_GetClipAtBareGrid);

} // namespace
