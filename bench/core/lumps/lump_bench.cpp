// Lump archives: opening an archive of 10,000 lumps and finding every lump (the
// directory lookup must grow as log n), and reading every lump body of a 200 MB
// archive against one plain fread of the same file in the same run.
#include "core/lumps/BirchLumpManager.h"
#include "core/files/VirtualFile.h"
#include "support/BenchContext.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string LumpName(int pIndex)
{
    char tName[32];
    snprintf(tName, sizeof(tName), "Lump%06d", pIndex);
    return tName;
}

// A scratch archive written with the engine's writer; removed when the run ends.
class ScratchArchive
{
public:
    ScratchArchive(int pLumps, uint32_t pBodyBytes)
        : mScratch("bench.blf")
    {
        mScratch.Fill([&](BirchLumpManager& pManager) {
            for (int i = 0; i < pLumps; i++) {
                RootLump* tLump = BirchLumpManager::CreateLump(LumpName(i).c_str(), "BENCH", pBodyBytes);
                // Bytes that vary, so that nothing can skip the copy.
                for (uint32_t b = 10; b < pBodyBytes; b += 64) tLump->mData[b] = static_cast<uint8_t>(i + b);
                pManager.RegisterLump(tLump);
            }
        });
    }
    const std::string& Path() const { return mScratch.Path(); }

private:
    BenchScratchArchive mScratch;
};

// Made on first use so that other benchmarks of the run do not pay for them.
ScratchArchive& ManyLumps(int pCount)
{
    static std::vector<std::pair<int, std::unique_ptr<ScratchArchive>>> xArchives;
    for (auto& tEntry : xArchives) {
        if (tEntry.first == pCount) return *tEntry.second;
    }
    xArchives.emplace_back(pCount, std::make_unique<ScratchArchive>(pCount, 16));
    return *xArchives.back().second;
}

constexpr int cxBigLumps = 200;
constexpr uint32_t cxBigLumpBytes = 1024 * 1024;

ScratchArchive& BigArchive()
{
    static ScratchArchive xArchive(cxBigLumps, cxBigLumpBytes);
    return xArchive;
}

} // namespace

// Open the archive and find every lump by name.
static void BM_LumpOpenAndFindAll(benchmark::State& pState)
{
    const int tCount = static_cast<int>(pState.range(0));
    const std::string& tPath = ManyLumps(tCount).Path();
    std::vector<std::string> tNames;
    for (int i = 0; i < tCount; i++) tNames.push_back(LumpName(i));
    for (auto _ : pState) {
        BirchLumpManager tManager;
        tManager.Open(tPath.c_str());
        int tFound = 0;
        for (const std::string& tName : tNames) tFound += tManager.DoesLumpExist(tName.c_str());
        if (tFound != tCount) {
            pState.SkipWithError("a lump was not found");
            return;
        }
        benchmark::DoNotOptimize(tFound);
    }
    pState.SetItemsProcessed(pState.iterations() * tCount);
}
BENCHMARK(BM_LumpOpenAndFindAll)->Arg(10000)->Unit(benchmark::kMillisecond);

// One lookup in directories of growing size: the time per lookup grows as log n.
static void BM_LumpLookup(benchmark::State& pState)
{
    const int tCount = static_cast<int>(pState.range(0));
    BirchLumpManager tManager;
    tManager.Open(ManyLumps(tCount).Path().c_str());
    std::vector<std::string> tNames;
    for (int i = 0; i < tCount; i += tCount / 1000 + 1) tNames.push_back(LumpName(i));
    size_t tNext = 0;
    for (auto _ : pState) {
        benchmark::DoNotOptimize(tManager.BinaryGetLookup(tNames[tNext].c_str(), 0, tCount - 1));
        if (++tNext == tNames.size()) tNext = 0;
    }
    pState.SetComplexityN(tCount);
}
BENCHMARK(BM_LumpLookup)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oLogN);

// Every lump body of the 200 MB archive through the lump manager (streamed, the
// default mode): seek by slot, then read the body.
static void BM_LumpReadAllBodies(benchmark::State& pState)
{
    const std::string& tPath = BigArchive().Path();
    std::vector<uint8_t> tBody(cxBigLumpBytes);
    for (auto _ : pState) {
        BirchLumpManager tManager;
        tManager.Open(tPath.c_str());
        VirtualFile* tFile = tManager.GetVirtualFile();
        for (int i = 0; i < tManager.GetTotalLumps(); i++) {
            tManager.SlotwiseSeek(i);
            const int64_t tBytes = tManager.GetBytesLeftInLump();
            tFile->Read(tBody.data(), 1, static_cast<size_t>(tBytes));
            benchmark::DoNotOptimize(tBody.data());
        }
    }
    pState.SetBytesProcessed(pState.iterations() * static_cast<int64_t>(cxBigLumps) * cxBigLumpBytes);
}
BENCHMARK(BM_LumpReadAllBodies)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file read start to end with plain fread into a buffer of the same size.
static void BM_PlainFreadSameFile(benchmark::State& pState)
{
    const std::string& tPath = BigArchive().Path();
    std::vector<uint8_t> tBody(cxBigLumpBytes);
    for (auto _ : pState) {
        FILE* tFile = fopen(tPath.c_str(), "rb");
        if (!tFile) {
            pState.SkipWithError("cannot open the archive");
            break;
        }
        while (fread(tBody.data(), 1, tBody.size(), tFile) > 0) benchmark::DoNotOptimize(tBody.data());
        fclose(tFile);
    }
    pState.SetBytesProcessed(pState.iterations() * static_cast<int64_t>(cxBigLumps) * cxBigLumpBytes);
}
BENCHMARK(BM_PlainFreadSameFile)->Unit(benchmark::kMillisecond)->UseRealTime();
