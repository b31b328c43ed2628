// The dungeon generator against a floor measured in the same run: the seven stages
// of the largest floor among the first seeds (90 x 90 when one rolls it) against a
// single flood fill over that floor's finished grid.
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

// The seed among the first few hundred whose floor has the most tiles.
int LargestFloorSeed(int& sWidth, int& sHeight)
{
    int tBestSeed = 1;
    sWidth = 0;
    sHeight = 0;
    for (int tSeed = 1; tSeed <= 400; tSeed++) {
        AdventureLevelGenerator tGenerator;
        tGenerator.SetSeed(tSeed);
        tGenerator.GenerateSizes();
        if (tGenerator.GetWidth() * tGenerator.GetHeight() <= sWidth * sHeight) continue;
        tBestSeed = tSeed;
        sWidth = tGenerator.GetWidth();
        sHeight = tGenerator.GetHeight();
    }
    return tBestSeed;
}

void Layout(AdventureLevelGenerator& pGenerator, BirchBitmap& pMap)
{
    pMap.SetSizes(192, 192);
    pGenerator.UseTextureMap(&pMap);
    pGenerator.AllocateFloors(4);
    for (int i = 0; i < 4; i++) pGenerator.SetFloorUV(i, static_cast<float>(i * 16), 0.0f);
    pGenerator.SetPatternPosition(0.0f, 16.0f);
}

void BM_GeneratorSevenStages(benchmark::State& pState)
{
    NoiseScope tScope;
    int tWidth = 0;
    int tHeight = 0;
    const int tSeed = LargestFloorSeed(tWidth, tHeight);
    BirchBitmap tMap;
    for (auto _ : pState) {
        AdventureLevelGenerator tGenerator;
        Layout(tGenerator, tMap);
        tGenerator.SetSeed(tSeed);
        tGenerator.GenerateSizes();
        tGenerator.GenerateBaseLayout();
        tGenerator.GenerateTunnels();
        tGenerator.PlaceExits();
        tGenerator.PlaceTreasure();
        tGenerator.PlaceEnemies();
        tGenerator.BuildTextures();
        benchmark::DoNotOptimize(tGenerator.GetStage());
    }
    pState.SetLabel(std::to_string(tWidth) + " x " + std::to_string(tHeight));
}
BENCHMARK(BM_GeneratorSevenStages)->Unit(benchmark::kMillisecond);

// Baseline: one flood from the first room over the same finished floor.
void BM_GeneratorOneFloodBaseline(benchmark::State& pState)
{
    NoiseScope tScope;
    int tWidth = 0;
    int tHeight = 0;
    const int tSeed = LargestFloorSeed(tWidth, tHeight);
    AdventureLevelGenerator tGenerator;
    tGenerator.SetSeed(tSeed);
    tGenerator.GenerateSizes();
    tGenerator.GenerateBaseLayout();
    tGenerator.GenerateTunnels();
    const ALGRoom* rFirst = tGenerator.GetRoom(0);
    for (auto _ : pState) {
        tGenerator.MarkTilesByRange(rFirst->mX1, rFirst->mY1, false);
        benchmark::DoNotOptimize(tGenerator.GetFloodRangeMax());
    }
    pState.SetLabel(std::to_string(tWidth) + " x " + std::to_string(tHeight));
}
BENCHMARK(BM_GeneratorOneFloodBaseline)->Unit(benchmark::kMillisecond);

} // namespace
