// Writing the options file: 8,000 and 32,000 options of one configuration script,
// one of them changed, rewritten as at the end of a run. Goal: each under 0.5 s and
// 256 MB of peak memory.
#include "core/options/OptionsManager.h"
#include "support/PeakMemory.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Times WriteConfigFiles on one script path in a fresh temporary folder. Integer options are filed
// under that path before the timed loop, and each round sets BenchOption0 to the round number
// before the write. Memory is read in paused sections on both sides of the write. Once the manager
// is destroyed, the newlines in the file are counted to confirm one line per option.
static void BM_OptionsWriteConfigFile(benchmark::State& pState)
{
    char tDir[] = "/tmp/kestrel_options_bench_XXXXXX";
    if (!mkdtemp(tDir)) {
        pState.SkipWithError("no scratch folder");
        return;
    }
    const std::string tPath = std::string(tDir) + "/Config_Bench.lua";
    const int tCount = static_cast<int>(pState.range(0));
    double tPeakMB = 0.0;
    {
        OptionsManager tOptions;
        // The flag is static, so its earlier value is put back after the additions for whatever
        // runs next in this process.
        const bool tWasDefining = OptionsManager::xIsDefiningOption;
        OptionsManager::xIsDefiningOption = true;
        for (int i = 0; i < tCount; i++) {
            int* nValue = static_cast<int*>(malloc(sizeof(int)));
            *nValue = i;
            tOptions.AddOption(("BenchOption" + std::to_string(i)).c_str(), nValue, cxOptionTypeInt, tPath.c_str());
        }
        OptionsManager::xIsDefiningOption = tWasDefining;
        tOptions.RegisterConfigPath(tPath.c_str());
        int tRound = 0;
        for (auto _ : pState) {
            pState.PauseTiming();
            tOptions.SetOptionI("BenchOption0", tRound++);
            // Read after the options exist, so they count as base: 40 MB here and a 65 MB peak add
            // 25.
            const double tBaseMB = benchmem::StatusMB("VmRSS");
            benchmem::ResetPeak();
            pState.ResumeTiming();
            tOptions.WriteConfigFiles();
            pState.PauseTiming();
            const double tAdded = benchmem::StatusMB("VmHWM") - tBaseMB;
            if (tAdded > tPeakMB) tPeakMB = tAdded;
            pState.ResumeTiming();
        }
    }
    FILE* tFile = fopen(tPath.c_str(), "r");
    int tLines = 0;
    if (tFile) {
        for (int tChar = fgetc(tFile); tChar != EOF; tChar = fgetc(tFile)) tLines += tChar == '\n';
        fclose(tFile);
    }
    // The file goes first because rmdir removes only an empty folder.
    unlink(tPath.c_str());
    rmdir(tDir);
    if (tLines != tCount) pState.SkipWithError("the file does not hold every option");
    pState.counters["options"] = tCount;
    pState.counters["peak_MB"] = tPeakMB;
}
BENCHMARK(BM_OptionsWriteConfigFile)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();
