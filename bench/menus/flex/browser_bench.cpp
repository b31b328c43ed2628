// The save-slot browser opening on 100 saves (previews read, portraits resolved,
// list built) against 100 bare preview reads of the same files, timed side by
// side in one run; the ratio is the browser's own cost over the reads it needs.
#include "core/base/BirchAutoBuffer.h"
#include "core/base/Global.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/saves/SaveManager.h"
#include "menus/flex/FlexMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "support/BenchContext.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

// Times how long a FlexMenu takes to enter loading mode over a scratch folder of 100 generated
// saves, and how long GetSaveInfo takes on the same files. The first call to Setup builds the
// folder and the objects, and later calls just put the kept pointers back in the global record.
// Both timing functions work on that one fixture, which all three benchmarks share. A
// BenchStateScope has to exist before Setup is called, because Setup writes to the global record.
// The third benchmark alternates the two timings and reports the quotient of their sums.
constexpr int cxSaves = 100;

// Made once for the run. Its controls, library and save manager are in the global
// record only while a benchmark uses them, under that benchmark's BenchStateScope.
struct BrowserBench
{
    std::string mRoot;
    std::string mAdventure;
    ControlManager* mControls = nullptr;
    DataLibrary* mLibrary = nullptr;
    FlexMenu* mMenu = nullptr;
    SaveManager* mSaves = nullptr;

    void Install() const
    {
        Global* rGlobal = Global::Shared();
        rGlobal->gControlManager = mControls;
        rGlobal->gDataLibrary = mLibrary;
        rGlobal->gSaveManager = mSaves;
        FlexMenu::xNeedsToLoadControls = false;
    }
};

BrowserBench& Bench()
{
    static BrowserBench xBench;
    return xBench;
}

// The bench, installed in the global record; the caller holds a BenchStateScope.
BrowserBench& Setup()
{
    BrowserBench& rBench = Bench();
    // mMenu is assigned last, after the files, library and save manager, so a non-null menu means
    // the whole fixture is ready.
    if (rBench.mMenu) {
        rBench.Install();
        return rBench;
    }
    // mkdtemp overwrites the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tTemplate[] = "/tmp/kestrel-browser-bench-XXXXXX";
    rBench.mRoot = mkdtemp(tTemplate);
    // atexit takes a plain function pointer, so the lambda captures nothing and reaches the folder
    // through Bench(). The static bench was constructed before this registration, so the handler
    // runs before its destructor and mRoot is still alive.
    std::atexit([] { std::filesystem::remove_all(Bench().mRoot); });
    // The adventure folder lies two levels below the root, so "/../../Saves" from it leads to the
    // Saves folder made below. mkdir creates one level at a time, hence the parent first.
    rBench.mAdventure = rBench.mRoot + "/Game/Adventure";
    mkdir((rBench.mRoot + "/Game").c_str(), 0755);
    mkdir(rBench.mAdventure.c_str(), 0755);
    mkdir((rBench.mRoot + "/Saves").c_str(), 0755);

    // Saves as the engine writes their heads, each with a long tail as a real save has.
    const std::string tTail(20000, 'x');
    for (int n = 0; n < cxSaves; n++) {
        BirchAutoBuffer tBuffer;
        tBuffer.AppendStringWithoutNull("KESTv101LOADINFO_");
        tBuffer.AppendStringWithLen(("Note " + std::to_string(n)).c_str());
        // Save 7 gets one Rozidovid_Golem and three Zev_Human entries, each followed by the number
        // 7.
        for (int p = 0; p < 4; p++) {
            tBuffer.AppendStringWithLen(p == 0 ? "Rozidovid_Golem" : "Zev_Human");
            tBuffer.AppendInt32(n);
        }
        tBuffer.AppendStringWithLen("Harbour");
        tBuffer.AppendStringWithLen("Sat Jan  3 10:00:00 2026");
        char tPath[512];
        // Names run from File00.blf to File99.blf; TimeBareReads builds the same pattern, so the
        // two must change together.
        snprintf(tPath, sizeof(tPath), "%s/Saves/File%02i.blf", rBench.mRoot.c_str(), n);
        FILE* tFile = fopen(tPath, "wb");
        if (!tFile) continue;
        fwrite(tBuffer.GetRawData(), 1, tBuffer.GetCursor(), tFile);
        fwrite(tTail.data(), 1, tTail.size(), tFile);
        fclose(tFile);
    }

    rBench.mControls = new ControlManager();
    rBench.mControls->SetupControls();
    DataLibrary* tLibrary = new DataLibrary();
    rBench.mLibrary = tLibrary;
    tLibrary->AddPath("Root/Images/GUI/System/");
    for (const char* rName : { "CardBorder", "UpArrow", "DnArrow" }) {
        tLibrary->RegisterPointer((std::string("Root/Images/GUI/System/") + rName).c_str(), new BirchBitmap(),
                                  BirchBitmap::DeleteThis);
    }
    tLibrary->RegisterFont("Plain", new BirchFont(), "None");
    tLibrary->RegisterFontAlias("Plain", "Flex Menu Main");
    tLibrary->RegisterFontAlias("Plain", "Flex Button Main");
    tLibrary->AddPath("Root/Paths/System/Startup/");
    SysVar* tVar = SysVar::Create();
    // The string from Create is released before its pointer is replaced, and strdup gives the
    // variable a heap copy of its own that can be freed the same way.
    free(tVar->mAlpha);
    tVar->mAlpha = strdup(rBench.mAdventure.c_str());
    tLibrary->RegisterPointer("Root/Paths/System/Startup/sAdventurePath", tVar, DataLibrary::DeleteSysVar);
    rBench.mSaves = new SaveManager();
    // Installed before the menu is constructed, so the constructor already finds the controls,
    // library and save manager in the global record.
    rBench.Install();
    rBench.mMenu = new FlexMenu();
    return rBench;
}

// The clock is read before DeactivateLoadingMode, so closing is left out of the returned seconds.
// The close is still needed, so that the next call opens the browser again.
double TimeBrowserOpen(BrowserBench& pBench)
{
    const auto tStart = std::chrono::steady_clock::now();
    pBench.mMenu->ActivateLoadingMode();
    const double tSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    pBench.mMenu->DeactivateLoadingMode();
    return tSeconds;
}

// Building each path and freeing each result fall inside the timed span, along with the read
// itself.
double TimeBareReads(BrowserBench& pBench)
{
    const auto tStart = std::chrono::steady_clock::now();
    char tPath[512];
    for (int n = 0; n < cxSaves; n++) {
        snprintf(tPath, sizeof(tPath), "%s/../../Saves/File%02i.blf", pBench.mAdventure.c_str(), n);
        free(pBench.mSaves->GetSaveInfo(tPath));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

} // namespace

static void BM_BrowserOpenHundredSaves(benchmark::State& pState)
{
    BenchStateScope tState;
    BrowserBench& rBench = Setup();
    // The framework times the whole loop body, so its reported figure includes the close that the
    // returned seconds leave out.
    for (auto _ : pState) benchmark::DoNotOptimize(TimeBrowserOpen(rBench));
}
BENCHMARK(BM_BrowserOpenHundredSaves);

static void BM_BrowserBareHundredPreviews(benchmark::State& pState)
{
    BenchStateScope tState;
    BrowserBench& rBench = Setup();
    for (auto _ : pState) benchmark::DoNotOptimize(TimeBareReads(rBench));
}
BENCHMARK(BM_BrowserBareHundredPreviews);

// Target: under 1.5.
static void BM_BrowserOpenToBareRatio(benchmark::State& pState)
{
    BenchStateScope tState;
    BrowserBench& rBench = Setup();
    double tOpen = 0.0;
    double tBare = 0.0;
    for (auto _ : pState) {
        // Ten alternating rounds in each of five iterations give 50 opens against 50 passes of 100
        // reads, and a slow spell of the machine tends to fall on both sums.
        for (int i = 0; i < 10; i++) {
            tOpen += TimeBrowserOpen(rBench);
            tBare += TimeBareReads(rBench);
        }
    }
    // Sums of 0.28 s and 0.20 s would give 1.4, just inside the target.
    pState.counters["ratio"] = tBare > 0.0 ? tOpen / tBare : 0.0;
}
BENCHMARK(BM_BrowserOpenToBareRatio)->Iterations(5);
