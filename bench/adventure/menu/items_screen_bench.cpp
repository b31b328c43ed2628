// The pause menu's items screen drawn with its window at the end of a 2,000-item
// list against the same screen at offset 0, timed side by side in one run; the
// ratio shows what walking to the window's place costs over the drawing itself.
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/BenchContext.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int cxItems = 2000;

// Made once for the run. Its library and map manager are in the global record only
// while a benchmark uses them, under that benchmark's BenchStateScope.
struct ItemsBench
{
    DataLibrary* mLibrary = nullptr;
    MapManager* mMaps = nullptr;
    AdventureMenu* mMenu = nullptr;
    bool mReady = false;

    void Install() const
    {
        Global::Shared()->gDataLibrary = mLibrary;
        Global::Shared()->gMapManager = mMaps;
    }
};

BirchBitmap* TinyImage(uint8_t pShade)
{
    std::vector<uint8_t> tPixels(4 * 4 * 4, pShade);
    return new BirchBitmap(tPixels.data(), 4, 4);
}

// The bench, installed in the global record; the caller holds a BenchStateScope.
ItemsBench& Setup()
{
    static ItemsBench xBench;
    if (!EnsureBenchContext() || !EnsureBenchFreeType()) return xBench;
    if (xBench.mMenu) {
        xBench.Install();
        return xBench;
    }
    Global* rGlobal = Global::Shared();
    DataLibrary* tLibrary = new DataLibrary();
    xBench.mLibrary = tLibrary;
    xBench.mMaps = new MapManager();
    xBench.Install();

    // A first menu lists what it asks for; the second finds it all.
    delete new AdventureMenu();
    BirchFont* tFont = new BirchFont();
    tFont->ConstructWith(KESTREL_BENCH_FONT, 16, cxFontPrecacheNearest);
    tLibrary->RegisterFont("Bench", tFont, "None");
    for (const std::string& rAlias : AdventureMenu::GetRequestedFonts()) tLibrary->RegisterFontAlias("Bench", rAlias.c_str());
    for (const std::string& rPath : AdventureMenu::GetRequestedImages()) {
        if (tLibrary->GetEntry(rPath.c_str())) continue;
        tLibrary->AddPath(rPath.substr(0, rPath.rfind('/') + 1).c_str());
        tLibrary->RegisterPointer(rPath.c_str(), TinyImage(128), BirchBitmap::DeleteThis);
    }
    xBench.mMenu = new AdventureMenu();

    AdventureInventory* rInventory = rGlobal->gMapManager->GetAdventureInventory();
    for (int i = 0; i < cxItems; i++) {
        AdventureItem* tItem = new AdventureItem();
        tItem->SetName(("Item " + std::to_string(i)).c_str());
        tItem->SetDescription("A plain thing of the party's, described over a line or two of text.");
        tItem->SetValue(i);
        tItem->SetEquipmentFlag(true);
        tItem->SetDamageBoost(i % 7);
        tItem->SetHealthBoost(i % 5);
        tItem->SetGemCap(i % 3);
        rInventory->RegisterItem(tItem);
    }
    xBench.mMenu->Show();
    xBench.mMenu->SetToItemsMenu();
    xBench.mReady = xBench.mMenu->AreImagesReady();
    return xBench;
}

double TimeDraw(ItemsBench& pBench, int pCursor, int pOffset)
{
    pBench.mMenu->SetItemsWindow(pCursor, pOffset);
    SetBenchCanvas();
    const auto tStart = std::chrono::steady_clock::now();
    pBench.mMenu->Render();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

} // namespace

static void BM_ItemsScreenAtTop(benchmark::State& pState)
{
    BenchStateScope tState;
    ItemsBench& rBench = Setup();
    if (!rBench.mReady) return pState.SkipWithError("no display or menu art");
    for (auto _ : pState) benchmark::DoNotOptimize(TimeDraw(rBench, 0, 0));
}
BENCHMARK(BM_ItemsScreenAtTop);

static void BM_ItemsScreenAtEnd(benchmark::State& pState)
{
    BenchStateScope tState;
    ItemsBench& rBench = Setup();
    if (!rBench.mReady) return pState.SkipWithError("no display or menu art");
    for (auto _ : pState) benchmark::DoNotOptimize(TimeDraw(rBench, cxItems - 1, cxItems - AdventureMenu::cxItemsRows));
}
BENCHMARK(BM_ItemsScreenAtEnd);

// Target: at most 1.2.
static void BM_ItemsScreenEndToTopRatio(benchmark::State& pState)
{
    BenchStateScope tState;
    ItemsBench& rBench = Setup();
    if (!rBench.mReady) return pState.SkipWithError("no display or menu art");
    double tEnd = 0.0;
    double tTop = 0.0;
    for (auto _ : pState) {
        for (int i = 0; i < 20; i++) {
            tTop += TimeDraw(rBench, 0, 0);
            tEnd += TimeDraw(rBench, cxItems - 1, cxItems - AdventureMenu::cxItemsRows);
        }
    }
    pState.counters["ratio"] = tTop > 0.0 ? tEnd / tTop : 0.0;
}
BENCHMARK(BM_ItemsScreenEndToTopRatio)->Iterations(10);
