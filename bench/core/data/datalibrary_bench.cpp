// Data library: looking one path up among a growing number of registered entries,
// all in one heading (the worst case for a walk by name) and spread over a tree.
#include "core/data/DataLibrary.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

int gxValue = 1;

// pCount entries in one heading; returns the path of the last one registered.
std::string FillFlat(DataLibrary& pLibrary, int64_t pCount)
{
    pLibrary.AddPath("Root/Images/Sprites/Heading/");
    std::string tPath;
    for (int64_t i = 0; i < pCount; i++) {
        tPath = "Root/Images/Sprites/Heading/Entry" + std::to_string(i);
        pLibrary.RegisterPointer(tPath.c_str(), &gxValue);
    }
    return tPath;
}

// pCount entries spread 10 catalogues by 10 headings by pCount / 100 entries.
std::string FillTree(DataLibrary& pLibrary, int64_t pCount)
{
    std::string tPath;
    const int64_t tPerHeading = pCount / 100;
    for (int c = 0; c < 10; c++) {
        for (int h = 0; h < 10; h++) {
            const std::string tHeading = "Root/Images/Cat" + std::to_string(c) + "/Head" + std::to_string(h) + "/";
            pLibrary.AddPath(tHeading.c_str());
            for (int64_t e = 0; e < tPerHeading; e++) {
                tPath = tHeading + "Entry" + std::to_string(e);
                pLibrary.RegisterPointer(tPath.c_str(), &gxValue);
            }
        }
    }
    return tPath;
}

} // namespace

static void BM_DataLibraryGetEntryFlat(benchmark::State& pState)
{
    DataLibrary tLibrary;
    const std::string tPath = FillFlat(tLibrary, pState.range(0));
    for (auto _ : pState) benchmark::DoNotOptimize(tLibrary.GetEntry(tPath.c_str()));
}
BENCHMARK(BM_DataLibraryGetEntryFlat)->Arg(100)->Arg(100000);

static void BM_DataLibraryGetEntryTree(benchmark::State& pState)
{
    DataLibrary tLibrary;
    const std::string tPath = FillTree(tLibrary, pState.range(0));
    for (auto _ : pState) benchmark::DoNotOptimize(tLibrary.GetEntry(tPath.c_str()));
}
BENCHMARK(BM_DataLibraryGetEntryTree)->Arg(100)->Arg(100000);
