// One long text written to the room-graph console, wrapped into lines of at most 950
// pixels in the interface font, at three lengths: the time per byte should stay flat
// as the text grows. Also a text in another script, whose bytes of 128 and above take
// no room, ending in a run of wide letters: the rest of that text passes the width
// only at its end.
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/level/MirefellLevel.h"
#include "support/BenchContext.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

void Image(DataLibrary* pLibrary, const std::string& pPath)
{
    std::vector<uint8_t> tPixels(16 * 16 * 4, 160);
    pLibrary->AddPath(pPath.substr(0, pPath.rfind('/') + 1).c_str());
    pLibrary->RegisterPointer(pPath.c_str(), new BirchBitmap(tPixels.data(), 16, 16), BirchBitmap::DeleteThis);
}

// The data library with the fonts and images a level needs before its console takes lines.
DataLibrary* Library()
{
    static DataLibrary* xLibrary = nullptr;
    if (xLibrary || !EnsureBenchContext() || !EnsureBenchFreeType()) return xLibrary;
    xLibrary = new DataLibrary();
    BirchFont* tFont = new BirchFont();
    tFont->ConstructWith(KESTREL_BENCH_FONT, 14, cxFontPrecacheNearest);
    xLibrary->RegisterFont("Bench", tFont, "None");
    for (const char* rAlias : { "Classic Level Main", "Classic Level Small", "Classic Level Damage", "Context Menu Main" })
        xLibrary->RegisterFontAlias("Bench", rAlias);
    for (const char* rName : { "NavBase", "North", "East", "South", "West", "Up", "Down", "Skip", "Human", "Monster", "Tube",
                               "Mirror", "Nest", "Coffin", "Glyph", "Chest", "Item", "Weapon" })
        Image(xLibrary, std::string("Root/Images/GUI/Navigation/") + rName);
    for (const char* rPath : { "Root/Images/GUI/EntitiesUI/ScrollBtnDn", "Root/Images/GUI/Background/MenuBG",
                               "Root/Images/GUI/General/HideConsole", "Root/Images/GUI/General/ShowConsole",
                               "Root/Images/GUI/Map/UpArrow", "Root/Images/GUI/Map/DnArrow", "Root/Images/GUI/Map/UpDnArrow" })
        Image(xLibrary, rPath);
    return xLibrary;
}

// Words of three to nine letters, as a script's long report would read.
std::string LongText(size_t pBytes)
{
    std::string tText;
    tText.reserve(pBytes + 16);
    for (size_t i = 0; tText.size() < pBytes; i++) {
        tText.append(3 + i % 7, static_cast<char>('a' + i % 26));
        tText += ' ';
    }
    return tText;
}

// Japanese sentences in UTF-8, without a blank, then 300 "W".
std::string WideByteText(size_t pBytes)
{
    const std::string cxSentence = "\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3067\u3059\u3002";
    std::string tText;
    tText.reserve(pBytes + cxSentence.size() + 300);
    while (tText.size() < pBytes) tText += cxSentence;
    tText.append(300, 'W');
    return tText;
}

} // namespace

// Writes the text to the console of a fresh level on every iteration.
static void WrapText(benchmark::State& pState, const std::string& pText)
{
    BenchStateScope tState;
    DataLibrary* rLibrary = Library();
    if (!rLibrary) return pState.SkipWithError("no display");
    Global::Shared()->gDataLibrary = rLibrary;
    int tLines = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        auto tLevel = std::make_unique<MirefellLevel>();
        if (!tLevel->AreAssetsReady()) return pState.SkipWithError("the level's assets are missing");
        pState.ResumeTiming();
        tLevel->AppendToConsole(pText.c_str());
        pState.PauseTiming();
        tLines = tLevel->GetConsoleLineCount();
        tLevel.reset();
        pState.ResumeTiming();
    }
    pState.SetBytesProcessed(static_cast<int64_t>(pState.iterations()) * static_cast<int64_t>(pText.size()));
    pState.counters["lines"] = tLines;
}

static void BM_ConsoleWrapLongText(benchmark::State& pState)
{
    WrapText(pState, LongText(static_cast<size_t>(pState.range(0))));
}
BENCHMARK(BM_ConsoleWrapLongText)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

static void BM_ConsoleWrapWideBytes(benchmark::State& pState)
{
    WrapText(pState, WideByteText(static_cast<size_t>(pState.range(0))));
}
BENCHMARK(BM_ConsoleWrapWideBytes)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
