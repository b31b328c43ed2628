// The map world's reader: activating a generated text map of 20,000 lines against a
// bare tokenizer of the same text (goal: within 3x), and reading a 30 MB WAD of
// thousands of lumps against one plain fread of the same file (goal: within 1.5x).
#include "core/base/DebugManager.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/wad/WadBenchFiles.h"
#include "support/BenchContext.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using wadbench::BuildWad;
using wadbench::ScratchFile;
using wadbench::QuietStderr;

// A grid of square sectors: every room has 4 vertices, 4 lines, 4 sides and a sector,
// about 80 text lines per room; 250 rooms make some 20,000 lines.
std::string GeneratedTextMap(int pRooms)
{
    std::string tText = "namespace = \"zdoom\";\n";
    for (int r = 0; r < pRooms; r++) {
        const int tX = (r % 16) * 256;
        const int tY = (r / 16) * 256;
        const int tCorners[4][2] = {{tX, tY}, {tX + 128, tY}, {tX + 128, tY + 128}, {tX, tY + 128}};
        for (const auto& rCorner : tCorners) {
            tText += "vertex\n{\nx = " + std::to_string(rCorner[0]) + ".000;\ny = " + std::to_string(rCorner[1]) + ".000;\n}\n";
        }
        for (int i = 0; i < 4; i++) {
            const int tBase = r * 4;
            tText += "linedef // wall\n{\nv1 = " + std::to_string(tBase + i) + ";\nv2 = " + std::to_string(tBase + (i + 1) % 4) +
                     ";\nsidefront = " + std::to_string(tBase + i) + ";\nblocking = true;\n}\n";
            tText += "sidedef\n{\nsector = " + std::to_string(r) + ";\ntexturemiddle = \"-\";\noffsetx = 0;\n}\n";
        }
        tText += "sector\n{\nheightfloor = 0;\nheightceiling = 128;\ntexturefloor = \"-\";\ntextureceiling = \"-\";\n"
                 "lightlevel = 192;\n}\n";
    }
    return tText;
}

constexpr int cxRooms = 250;

const std::string& TextMap()
{
    static const std::string xText = GeneratedTextMap(cxRooms);
    return xText;
}

ScratchFile& TextMapWad()
{
    // Empty definition lumps and a flat named "-" keep the texture step quiet.
    static ScratchFile xFile(BuildWad({{"TEXTURE1", std::string(4, '\0')},
                                       {"TEXTURE2", std::string(4, '\0')},
                                       {"F_START", ""},
                                       {"-", std::string(4096, '\x01')},
                                       {"F_END", ""},
                                       {"MAP01", ""},
                                       {"TEXTMAP", TextMap()},
                                       {"ENDMAP", ""}}));
    return xFile;
}

constexpr int cxBigLumps = 3000;
constexpr size_t cxBigLumpBytes = 10 * 1024;

ScratchFile& BigWad()
{
    static ScratchFile xFile([] {
        std::vector<std::pair<std::string, std::string>> tLumps;
        for (int i = 0; i < cxBigLumps; i++) {
            std::string tBody(cxBigLumpBytes, static_cast<char>(i));
            tLumps.push_back({"L" + std::to_string(i), tBody});
        }
        return BuildWad(tLumps);
    }());
    return xFile;
}

} // namespace

// Activating the generated text map: reading it into records, resolving and
// verifying the lines, the flats and the remaining passes.
static void BM_WADActivateTextMap(benchmark::State& pState)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no display");
        return;
    }
    BenchStateScope tScope;
    ScratchFile& rFile = TextMapWad();
    if (!rFile.IsReady()) {
        pState.SkipWithError("cannot write the map");
        return;
    }
    WADFile tWad;
    tWad.Clear(false);
    tWad.ParseFile(rFile.Path().c_str());
    tWad.LoadPatchNames();
    tWad.SetLevelPointers(0);
    QuietStderr tQuiet;
    for (auto _ : pState) {
        tWad.ActivateLevel(0);
        if (!tWad.IsLevelActive() || tWad.GetLinedefs().size() != static_cast<size_t>(cxRooms * 4)) {
            pState.SkipWithError("the map did not activate");
            return;
        }
    }
    pState.SetBytesProcessed(pState.iterations() * static_cast<int64_t>(TextMap().size()));
}
BENCHMARK(BM_WADActivateTextMap)->Unit(benchmark::kMillisecond);

// The same text cut into lines and "key = value;" parts with nothing done with them.
static void BM_WADBareTokenizer(benchmark::State& pState)
{
    const std::string& rText = TextMap();
    for (auto _ : pState) {
        size_t tAssignments = 0;
        size_t tKeyBytes = 0;
        size_t tStart = 0;
        while (tStart < rText.size()) {
            size_t tEnd = rText.find('\n', tStart);
            if (tEnd == std::string::npos) tEnd = rText.size();
            const size_t tEquals = rText.find('=', tStart);
            if (tEquals < tEnd && rText.find(';', tEquals) < tEnd) {
                tAssignments++;
                tKeyBytes += tEquals - tStart;
            }
            tStart = tEnd + 1;
        }
        benchmark::DoNotOptimize(tAssignments);
        benchmark::DoNotOptimize(tKeyBytes);
    }
    pState.SetBytesProcessed(pState.iterations() * static_cast<int64_t>(rText.size()));
}
BENCHMARK(BM_WADBareTokenizer)->Unit(benchmark::kMillisecond);

// Reading the 30 MB WAD: header, directory, every lump into memory.
static void BM_WADParseFile(benchmark::State& pState)
{
    ScratchFile& rFile = BigWad();
    if (!rFile.IsReady()) {
        pState.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : pState) {
        WADFile tWad;
        tWad.ParseFile(rFile.Path().c_str());
        if (tWad.GetLumpCount() != cxBigLumps) {
            pState.SkipWithError("the file was not read");
            return;
        }
        benchmark::DoNotOptimize(tWad.GetLump(0));
    }
    pState.SetBytesProcessed(pState.iterations() * static_cast<int64_t>(cxBigLumps * cxBigLumpBytes));
}
BENCHMARK(BM_WADParseFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file read whole with one plain fread into a buffer of its size.
static void BM_WADPlainFread(benchmark::State& pState)
{
    ScratchFile& rFile = BigWad();
    for (auto _ : pState) {
        FILE* tFile = fopen(rFile.Path().c_str(), "rb");
        if (!tFile) {
            pState.SkipWithError("cannot open the file");
            return;
        }
        fseek(tFile, 0, SEEK_END);
        const long tSize = ftell(tFile);
        fseek(tFile, 0, SEEK_SET);
        std::unique_ptr<uint8_t[]> tBuffer(new uint8_t[tSize]);
        const size_t tRead = fread(tBuffer.get(), 1, static_cast<size_t>(tSize), tFile);
        fclose(tFile);
        benchmark::DoNotOptimize(tBuffer.get());
        benchmark::DoNotOptimize(tRead);
    }
    pState.SetBytesProcessed(pState.iterations() * static_cast<int64_t>(cxBigLumps * cxBigLumpBytes));
}
BENCHMARK(BM_WADPlainFread)->Unit(benchmark::kMillisecond)->UseRealTime();
