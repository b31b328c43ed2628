// The dungeon generator against a floor measured in the same run: the seven stages
// of a 90 x 90 floor against a single flood fill over that floor's finished grid.
#include "core/math/KestrelPerlin.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "present/images/BirchBitmap.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Stage 1 seeds and boots the shared noise source and every generator empties the
// script record; each benchmark puts both back.
class NoiseScope
{
public:
    NoiseScope() = default;
    ~NoiseScope()
    {
        KestrelPerlin& rNoise = KestrelPerlin::xgStatic;
        rNoise.Reset();
        rNoise.SetSeed(mSeed);
        rNoise.SetFrequency(mFrequency);
        rNoise.SetOctaves(mOctaves);
        if (mWasBooted) rNoise.Boot();
        AdventureLevelGenerator::xLastSeed = mLastSeed;
        AdventureLevelGenerator::xScriptData = mScriptData;
        AdventureLevelGenerator::xIsScriptDataValid = mScriptDataValid;
    }
    NoiseScope(const NoiseScope&) = delete;
    NoiseScope& operator=(const NoiseScope&) = delete;

private:
    const bool mWasBooted = KestrelPerlin::xgStatic.IsBooted();
    const uint32_t mSeed = KestrelPerlin::xgStatic.GetSeed();
    const float mFrequency = KestrelPerlin::xgStatic.GetFrequency();
    const int mOctaves = KestrelPerlin::xgStatic.GetOctaves();
    const int mLastSeed = AdventureLevelGenerator::xLastSeed;
    const ALGScriptData mScriptData = AdventureLevelGenerator::xScriptData;
    const bool mScriptDataValid = AdventureLevelGenerator::xIsScriptDataValid;
};

constexpr int cxSide = 90;

void Layout(AdventureLevelGenerator& pGenerator, BirchBitmap& pMap)
{
    pMap.SetSizes(192, 192);
    pGenerator.UseTextureMap(&pMap);
    pGenerator.AllocateFloors(4);
    for (int i = 0; i < 4; i++) pGenerator.SetFloorUV(i, static_cast<float>(i * 16), 0.0f);
    pGenerator.SetPatternPosition(0.0f, 16.0f);
}

// Stage 1 rolls the size; the floor is then widened to the largest size a roll can
// give, so every later stage works over 90 x 90 tiles.
void RunAllStages(AdventureLevelGenerator& pGenerator, int pSeed)
{
    pGenerator.SetSeed(pSeed);
    pGenerator.GenerateSizes();
    pGenerator.SizeMap(cxSide, cxSide);
    pGenerator.GenerateBaseLayout();
    pGenerator.GenerateTunnels();
    pGenerator.PlaceExits();
    pGenerator.PlaceTreasure();
    pGenerator.PlaceEnemies();
    pGenerator.BuildTextures();
}

// The first seed whose 90 x 90 floor runs through all seven stages.
int FullSeed()
{
    BirchBitmap tMap;
    for (int tSeed = 1; tSeed < 100; tSeed++) {
        AdventureLevelGenerator tGenerator;
        Layout(tGenerator, tMap);
        RunAllStages(tGenerator, tSeed);
        if (tGenerator.GetStage() == AdventureLevelGenerator::cxStageTextures) return tSeed;
    }
    return 1;
}

void BM_GeneratorSevenStages(benchmark::State& pState)
{
    NoiseScope tScope;
    const int tSeed = FullSeed();
    BirchBitmap tMap;
    for (auto _ : pState) {
        AdventureLevelGenerator tGenerator;
        Layout(tGenerator, tMap);
        RunAllStages(tGenerator, tSeed);
        benchmark::DoNotOptimize(tGenerator.GetStage());
    }
    pState.SetLabel("90 x 90, seed " + std::to_string(tSeed));
}
BENCHMARK(BM_GeneratorSevenStages)->Unit(benchmark::kMicrosecond);

// Baseline: one flood from the first room over the same finished floor.
void BM_GeneratorOneFloodBaseline(benchmark::State& pState)
{
    NoiseScope tScope;
    const int tSeed = FullSeed();
    BirchBitmap tMap;
    AdventureLevelGenerator tGenerator;
    Layout(tGenerator, tMap);
    RunAllStages(tGenerator, tSeed);
    const ALGRoom* rFirst = tGenerator.GetRoom(0);
    for (auto _ : pState) {
        tGenerator.MarkTilesByRange(rFirst->mX1, rFirst->mY1, false);
        benchmark::DoNotOptimize(tGenerator.GetFloodRangeMax());
    }
    pState.SetLabel("90 x 90, seed " + std::to_string(tSeed));
}
BENCHMARK(BM_GeneratorOneFloodBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
