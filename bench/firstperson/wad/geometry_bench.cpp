// The map geometry: the floor and wall passes on a generated map of 4,000 linedefs
// against the same on 1,000 (goal: within 6x), and cutting an outline of 400 corners
// against one of 100.
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/wad/WadBenchFiles.h"
#include "support/BenchContext.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using wadbench::BuildWad;
using wadbench::ScratchFile;
using wadbench::QuietStderr;

// Pentagonal rooms on a grid (five lines, one cut each), every fifth room joined to
// its right-hand neighbour through a two-sided line, so that traces meet shared lines.
std::string PentagonMap(int pLinedefs)
{
    const int tRooms = pLinedefs / 5;
    std::string tText = "namespace = \"zdoom\";\n";
    int tVertex = 0;
    for (int r = 0; r < tRooms; r++) {
        const int tX = (r % 40) * 200;
        const int tY = (r / 40) * 300;
        const int tCorners[5][2] = {{tX, tY}, {tX + 128, tY}, {tX + 128, tY + 128}, {tX + 64, tY + 256}, {tX, tY + 128}};
        for (const auto& rCorner : tCorners) {
            tText += "vertex\n{\nx = " + std::to_string(rCorner[0]) + ".0;\ny = " + std::to_string(rCorner[1]) + ".0;\n}\n";
        }
        for (int i = 0; i < 5; i++) {
            tText += "linedef\n{\nv1 = " + std::to_string(tVertex + i) + ";\nv2 = " + std::to_string(tVertex + (i + 1) % 5) +
                     ";\nsidefront = " + std::to_string(r * 5 + i) + ";\n}\n";
            tText += "sidedef\n{\nsector = " + std::to_string(r) + ";\ntexturemiddle = \"WALLA\";\n}\n";
        }
        tText += "sector\n{\nheightfloor = " + std::to_string(r % 3 * 8) + ";\nheightceiling = 128;\ntexturefloor = \"FLATA\";\n"
                 "textureceiling = \"FLATA\";\n}\n";
        tVertex += 5;
    }
    return tText;
}

} // namespace

// The floor pass (tracing, cutting, storing) and the wall pass over an activated map.
static void BM_WADFloorAndWallPasses(benchmark::State& pState)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no display");
        return;
    }
    BenchStateScope tScope;
    const int tLinedefs = static_cast<int>(pState.range(0));
    // A flat of 64 x 64 texels doubles as the wall texture.
    ScratchFile tFile(BuildWad({{"F_START", ""},
                                {"FLATA", std::string(4096, '\x01')},
                                {"WALLA", std::string(4096, '\x02')},
                                {"F_END", ""},
                                {"MAP01", ""},
                                {"TEXTMAP", PentagonMap(tLinedefs)},
                                {"ENDMAP", ""}}));
    if (!tFile.IsReady()) {
        pState.SkipWithError("cannot write the map");
        return;
    }
    WADFile tWad;
    tWad.Clear(false);
    QuietStderr tQuiet;
    tWad.ParseFile(tFile.Path().c_str());
    tWad.LoadPatchNames();
    tWad.SetLevelPointers(0);
    tWad.ActivateLevel(0);
    const std::vector<UDMFLinedef> tLines = tWad.GetLinedefs();
    const std::vector<UDMFSidedef> tSides = tWad.GetSidedefs();
    if (!tWad.IsLevelActive() || tLines.size() != static_cast<size_t>(tLinedefs) || tWad.GetFloors().size() != tLines.size() / 5 * 2) {
        pState.SkipWithError("the map did not activate into its floors");
        return;
    }
    for (auto _ : pState) {
        tWad.ClearPrecache();
        tWad.PrecacheFloors();
        tWad.SetLineTables(tLines, tSides);
        tWad.PrecacheWalls();
        benchmark::DoNotOptimize(tWad.GetWalls().data());
    }
    if (tWad.GetWalls().size() != tLines.size()) pState.SkipWithError("walls missing");
    pState.counters["linedefs"] = tLinedefs;
}
BENCHMARK(BM_WADFloorAndWallPasses)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// Cutting one zigzag outline (integer corners, so every area sum is exact) of n
// corners into pieces.
static void BM_WADCutOutline(benchmark::State& pState)
{
    const int tCorners = static_cast<int>(pState.range(0));
    const int tTeeth = tCorners - 3;
    std::vector<std::pair<float, float>> tShape = {{0, 0}, {static_cast<float>(tTeeth), 0}};
    for (int i = tTeeth; i >= 0; i--) tShape.push_back({static_cast<float>(i), i % 2 == 0 ? 10.0f : 20.0f});
    const float tSavedStatic = WADFile::xStaticArea;
    const float tSavedRunning = WADFile::xRunningArea;
    WADFile tWad;
    size_t tPieces = 0;
    for (auto _ : pState) {
        WAD_FloorPoly tOutline;
        tOutline.AllocVertices(static_cast<int>(tShape.size()));
        for (size_t i = 0; i < tShape.size(); i++) {
            tOutline.mVertices[i].mX = tShape[i].first;
            tOutline.mVertices[i].mY = tShape[i].second;
        }
        BirchLinkedList tOutput(false);
        tWad.ReprocessPolygon(&tOutline, &tOutput);
        tPieces = static_cast<size_t>(tOutput.GetListSize());
        for (BirchLinkedListEntry* rEntry = tOutput.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (rEntry->rData != &tOutline) delete static_cast<WAD_FloorPoly*>(rEntry->rData);
        }
    }
    WADFile::xStaticArea = tSavedStatic;
    WADFile::xRunningArea = tSavedRunning;
    pState.counters["pieces"] = static_cast<double>(tPieces);
}
BENCHMARK(BM_WADCutOutline)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
