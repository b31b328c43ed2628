// The floor grid fallback over the largest map the grid covers (65,535 units each way,
// one sector outline over all of it) crossed by 2,000 and by 20,000 short lines, beside
// the sample world's own outlines and the sample world's activation. Goal: each grid
// under 0.5 s and 256 MB of peak memory, the sample world's activation no slower.
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/wad/WadBenchFiles.h"
#include "support/BenchContext.h"
#include "support/PeakMemory.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using wadbench::BuildWad;
using wadbench::QuietStderr;
using wadbench::ScratchFile;

void AppendI16(std::string& rOut, int pValue)
{
    const uint16_t tBits = static_cast<uint16_t>(static_cast<int16_t>(pValue));
    rOut += static_cast<char>(tBits & 0xFF);
    rOut += static_cast<char>(tBits >> 8);
}

std::string Name8(const char* pName)
{
    std::string tName(pName);
    tName.resize(8, '\0');
    return tName;
}

// A binary map: one square sector from -32768 to 32767 each way (the whole range of
// the format), then pLines lines of 48 units without sides, spread over it with
// rand() seeded alike on every run. 20,000 lines make a WAD of some 440 KB.
std::string WideMapWad(int pLines)
{
    std::string tVertices;
    std::string tLinedefs;
    std::string tSidedefs;
    const int tCorners[4][2] = {{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}};
    for (const auto& rCorner : tCorners) {
        AppendI16(tVertices, rCorner[0]);
        AppendI16(tVertices, rCorner[1]);
    }
    auto tLine = [&](int pV1, int pV2, int pFront) {
        AppendI16(tLinedefs, pV1);
        AppendI16(tLinedefs, pV2);
        AppendI16(tLinedefs, 1);
        AppendI16(tLinedefs, 0);
        AppendI16(tLinedefs, 0);
        AppendI16(tLinedefs, pFront);
        AppendI16(tLinedefs, -1);
    };
    for (int i = 0; i < 4; i++) {
        tLine(i, (i + 1) % 4, i);
        AppendI16(tSidedefs, 0);
        AppendI16(tSidedefs, 0);
        tSidedefs += Name8("-") + Name8("-") + Name8("-");
        AppendI16(tSidedefs, 0);
    }
    srand(81);
    for (int i = 0; i < pLines; i++) {
        const int tX = rand() % 64000 - 32000;
        const int tY = rand() % 64000 - 32000;
        const double tAngle = (rand() % 360) * 3.14159265358979 / 180.0;
        AppendI16(tVertices, tX);
        AppendI16(tVertices, tY);
        AppendI16(tVertices, tX + static_cast<int>(std::lround(48.0 * std::cos(tAngle))));
        AppendI16(tVertices, tY + static_cast<int>(std::lround(48.0 * std::sin(tAngle))));
        tLine(4 + i * 2, 5 + i * 2, -1);
    }
    std::string tSector;
    AppendI16(tSector, 0);
    AppendI16(tSector, 128);
    tSector += Name8("FLATA") + Name8("FLATA");
    AppendI16(tSector, 192);
    AppendI16(tSector, 0);
    AppendI16(tSector, 0);
    return BuildWad({{"F_START", ""},
                     {"FLATA", std::string(4096, '\x01')},
                     {"F_END", ""},
                     {"MAP01", ""},
                     {"THINGS", ""},
                     {"LINEDEFS", tLinedefs},
                     {"SIDEDEFS", tSidedefs},
                     {"VERTEXES", tVertices},
                     {"SEGS", ""},
                     {"SSECTORS", ""},
                     {"NODES", ""},
                     {"SECTORS", tSector},
                     {"REJECT", ""},
                     {"BLOCKMAP", ""}});
}

// Gives every sector outline of the activated map its flats back, as an outline the
// cutting step left to the grid keeps them, so that the grid covers all of them.
bool LeaveOutlinesToTheGrid(WADFile& rWad)
{
    BirchLinkedList* rOutlines = rWad.GetSectorOutlines();
    if (!rOutlines || rOutlines->GetListSize() < 1 || rWad.GetFlats().empty()) return false;
    for (BirchLinkedListEntry* rEntry = rOutlines->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WAD_FloorPoly* rOutline = static_cast<WAD_FloorPoly*>(rEntry->rData);
        rOutline->rFloorTexture = rWad.GetFlats()[0].mTexture;
        rOutline->rCeilingTexture = rWad.GetFlats()[0].mTexture;
    }
    return true;
}

// Builds the grid over the outlines once per iteration; reports the pieces kept and
// the peak memory the building added.
void RunGrid(benchmark::State& pState, WADFile& rWad)
{
    if (!LeaveOutlinesToTheGrid(rWad)) {
        pState.SkipWithError("the map has no outlines to leave to the grid");
        return;
    }
    int tPieces = 0;
    double tPeakMB = 0.0;
    for (auto _ : pState) {
        pState.PauseTiming();
        const double tBaseMB = benchmem::StatusMB("VmRSS");
        benchmem::ResetPeak();
        pState.ResumeTiming();
        std::unique_ptr<BirchLinkedList> tMesh(rWad.BuildBinaryMesh(rWad.GetSectorOutlines()));
        tPieces = tMesh ? tMesh->GetListSize() : 0;
        tMesh.reset();
        pState.PauseTiming();
        const double tAdded = benchmem::StatusMB("VmHWM") - tBaseMB;
        if (tAdded > tPeakMB) tPeakMB = tAdded;
        pState.ResumeTiming();
    }
    if (tPieces < 1) pState.SkipWithError("the grid kept no piece");
    pState.counters["pieces"] = tPieces;
    pState.counters["peak_MB"] = tPeakMB;
}

} // namespace

// The grid over the whole 65,535-unit map, crossed by pState.range(0) short lines.
static void BM_WADGridWideMap(benchmark::State& pState)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no display");
        return;
    }
    BenchStateScope tScope;
    const int tLines = static_cast<int>(pState.range(0));
    ScratchFile tFile(WideMapWad(tLines));
    if (!tFile.IsReady()) {
        pState.SkipWithError("cannot write the map");
        return;
    }
    WADFile tWad;
    tWad.Clear(false);
    QuietStderr tQuiet;
    tWad.ParseFile(tFile.Path().c_str());
    tWad.BeginLevel(0);
    if (!tWad.IsLevelActive() || tWad.GetLinedefs().size() != static_cast<size_t>(tLines + 4)) {
        pState.SkipWithError("the map did not activate");
        return;
    }
    RunGrid(pState, tWad);
    pState.counters["lines"] = tLines;
}
BENCHMARK(BM_WADGridWideMap)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {
// Opens the sample world's first level (pActivate) or only reads the file; false, with
// the benchmark failed, when it cannot.
bool OpenSampleWorld(benchmark::State& pState, WADFile& rWad, bool pActivate)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no display");
        return false;
    }
    rWad.Clear(false);
    rWad.ParseFile(KESTREL_BIN_DIR "/Data/FirstPerson/SampleWorld.wad");
    if (pActivate && rWad.IsFileLoaded()) rWad.BeginLevel(0);
    if (pActivate ? rWad.IsLevelActive() : rWad.IsFileLoaded()) return true;
    pState.SkipWithError("the sample world did not open");
    return false;
}
} // namespace

// The grid over every sector outline of the sample world's first level.
static void BM_WADGridSampleWorld(benchmark::State& pState)
{
    BenchStateScope tScope;
    WADFile tWad;
    QuietStderr tQuiet;
    if (OpenSampleWorld(pState, tWad, true)) RunGrid(pState, tWad);
}
BENCHMARK(BM_WADGridSampleWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

// Activating the sample world's first level, whose floor pass hands the grid nothing.
static void BM_WADSampleWorldActivation(benchmark::State& pState)
{
    BenchStateScope tScope;
    WADFile tWad;
    QuietStderr tQuiet;
    if (!OpenSampleWorld(pState, tWad, false)) return;
    for (auto _ : pState) {
        tWad.BeginLevel(0);
        if (!tWad.IsLevelActive()) {
            pState.SkipWithError("the sample world did not activate");
            return;
        }
    }
    pState.counters["floors"] = static_cast<double>(tWad.GetFloors().size());
}
BENCHMARK(BM_WADSampleWorldActivation)->Unit(benchmark::kMillisecond)->UseRealTime();
