// The campfire's save-file selection opening on 100 saves (every slot probed,
// previews read, portraits resolved) against 100 bare preview reads of the same
// files, timed side by side in one run.
#include "adventure/menu/AdventureMenu.h"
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

// Both benchmarks share one bench that the first call to Setup builds: it writes the saves into a
// scratch directory, then makes the managers and the menu that read them. Later calls only put the
// same pointers back into the global record. A benchmark therefore takes its BenchStateScope
// first, calls Setup outside the timed loop, and then times ScanExistingFiles, alone or in turns
// with direct GetSaveInfo calls.
constexpr int cxSaves = 100;

// Made once for the run. Its controls, library and save manager are in the global
// record only while a benchmark uses them, under that benchmark's BenchStateScope.
struct FilesBench
{
    std::string mRoot;
    std::string mAdventure;
    ControlManager* mControls = nullptr;
    DataLibrary* mLibrary = nullptr;
    // Assigned last in Setup, so a non-null value also means that everything else here is built.
    AdventureMenu* mMenu = nullptr;
    SaveManager* mSaves = nullptr;

    // Runs on each Setup call, since the pointers have to be installed again for every benchmark.
    void Install() const
    {
        Global* rGlobal = Global::Shared();
        rGlobal->gControlManager = mControls;
        rGlobal->gDataLibrary = mLibrary;
        rGlobal->gSaveManager = mSaves;
        FlexMenu::xNeedsToLoadControls = false;
    }
};

FilesBench& Bench()
{
    // Built on the first call and kept until exit, so the benchmarks and the exit handler reach
    // the same object.
    static FilesBench xBench;
    return xBench;
}

// The bench, installed in the global record; the caller holds a BenchStateScope.
FilesBench& Setup()
{
    FilesBench& rBench = Bench();
    if (rBench.mMenu) {
        rBench.Install();
        return rBench;
    }
    // A writable array, because mkdtemp replaces the X's in place.
    char tTemplate[] = "/tmp/kestrel-campfire-bench-XXXXXX";
    rBench.mRoot = mkdtemp(tTemplate);
    // The handler is registered after the static bench was constructed, so it runs before the
    // bench is destroyed and mRoot is still valid. It captures nothing because atexit takes a
    // plain function pointer.
    std::atexit([] { std::filesystem::remove_all(Bench().mRoot); });
    rBench.mAdventure = rBench.mRoot + "/Game/Adventure";
    // mkdir makes one level at a time, so Game has to come before Game/Adventure.
    mkdir((rBench.mRoot + "/Game").c_str(), 0755);
    mkdir(rBench.mAdventure.c_str(), 0755);
    // Saves lies beside Game, two levels above the adventure: Game/Adventure/../../Saves leads
    // here.
    mkdir((rBench.mRoot + "/Saves").c_str(), 0755);

    // Saves as the engine writes their heads, each with a long tail as a real save has.
    const std::string tTail(20000, 'x');
    // Save 7, for example, becomes File07.blf with the note "Note 7" and the number 7 after each
    // of its four party names.
    for (int n = 0; n < cxSaves; n++) {
        BirchAutoBuffer tBuffer;
        tBuffer.AppendStringWithoutNull("KESTv101LOADINFO_");
        tBuffer.AppendStringWithLen(("Note " + std::to_string(n)).c_str());
        for (int p = 0; p < 4; p++) {
            tBuffer.AppendStringWithLen(p == 0 ? "Rozidovid_Golem" : "Zev_Human");
            tBuffer.AppendInt32(n);
        }
        tBuffer.AppendStringWithLen("Harbour");
        tBuffer.AppendStringWithLen("01/03/26 10:00:00");
        char tPath[512];
        // Two digits at least, File00 to File99; TimeBareReads builds its names with the same
        // pattern.
        snprintf(tPath, sizeof(tPath), "%s/Saves/File%02i.blf", rBench.mRoot.c_str(), n);
        FILE* tFile = fopen(tPath, "wb");
        if (!tFile) continue;
        // The cursor gives the number of head bytes; the 20,000-byte tail follows directly.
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
    // The old string is released before its pointer is replaced by a malloc-backed copy, which
    // does not depend on the storage of mAdventure.
    free(tVar->mAlpha);
    tVar->mAlpha = strdup(rBench.mAdventure.c_str());
    tLibrary->RegisterPointer("Root/Paths/System/Startup/sAdventurePath", tVar, DataLibrary::DeleteSysVar);
    rBench.mSaves = new SaveManager();
    // The globals are installed before the menu is constructed, so its constructor already runs
    // against this bench's managers.
    rBench.Install();
    rBench.mMenu = new AdventureMenu();
    return rBench;
}

double TimeSelectionOpen(FilesBench& pBench)
{
    const auto tStart = std::chrono::steady_clock::now();
    pBench.mMenu->ScanExistingFiles();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

// Building the path and freeing the returned preview both fall inside the timed span, once per
// save.
double TimeBareReads(FilesBench& pBench)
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

static void BM_SaveSelectionOpenHundredSaves(benchmark::State& pState)
{
    // Declared before Setup changes the global record, and destroyed after everything declared
    // below it.
    BenchStateScope tState;
    FilesBench& rBench = Setup();
    for (auto _ : pState) benchmark::DoNotOptimize(TimeSelectionOpen(rBench));
}
BENCHMARK(BM_SaveSelectionOpenHundredSaves);

// Target: at most 2.
static void BM_SaveSelectionOpenToBareRatio(benchmark::State& pState)
{
    BenchStateScope tState;
    FilesBench& rBench = Setup();
    double tOpen = 0.0;
    double tBare = 0.0;
    for (auto _ : pState) {
        // Opens and bare reads alternate, so a slow spell of the machine tends to fall on both
        // sums. Five iterations of ten pairs make 50 opens against 5,000 single reads.
        for (int i = 0; i < 10; i++) {
            tOpen += TimeSelectionOpen(rBench);
            tBare += TimeBareReads(rBench);
        }
    }
    // Total over total, not a mean of ratios: 0.3 s of opens against 0.2 s of reads gives 1.5.
    // Zero stands for no measured read time.
    pState.counters["ratio"] = tBare > 0.0 ? tOpen / tBare : 0.0;
}
BENCHMARK(BM_SaveSelectionOpenToBareRatio)->Iterations(5);
