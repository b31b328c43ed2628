// Reading and activating hand-made hostile maps, each the smallest that once broke the
// rule in WADFile.h (3 s, 256 MB plus 64 bytes a map byte, 20 lines and a count line):
// one patch placed thousands of times over a large texture, definition offsets that
// all name one body, thousands of things whose sprite is missing or refused, and
// messages once printed per linedef, thing or merged lump. Every row reads the file
// and activates level 0 once an iteration and records the slowest iteration's time,
// the peak memory it added, the rule's memory limit for the map, and the lines it printed.
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/wad/WadBenchFiles.h"
#include "present/cameras/CameraManager.h"
#include "support/BenchContext.h"
#include "support/PeakMemory.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using wadbench::AppendI16;
using wadbench::AppendU32;
using wadbench::BuildWad;
using wadbench::Name8;
using wadbench::ScratchFile;

using LumpList = std::vector<std::pair<std::string, std::string>>;

// A picture of pColumns columns that all point at one column of pRows texels (posts
// of at most 255): a few KB that decode to pColumns x pRows texels.
std::string SharedColumnPicture(int pColumns, int pRows)
{
    std::string tOut;
    AppendI16(tOut, pColumns);
    AppendI16(tOut, pRows);
    AppendU32(tOut, 0);
    const uint32_t tColumn = 8 + 4 * static_cast<uint32_t>(pColumns);
    for (int c = 0; c < pColumns; c++) AppendU32(tOut, tColumn);
    for (int tTop = 0; tTop < pRows; tTop += 254) {
        const int tLength = pRows - tTop < 254 ? pRows - tTop : 254;
        tOut += static_cast<char>(tTop);
        tOut += static_cast<char>(tLength);
        tOut += '\0';
        tOut += std::string(static_cast<size_t>(tLength), '\x05');
        tOut += '\0';
    }
    tOut += '\xff';
    return tOut;
}

// One definition body: name, size and pPlacements placements of patch 0 at the origins given.
std::string DefinitionBody(const std::string& pName, int pWidth, int pHeight, const std::vector<std::pair<int, int>>& pOrigins)
{
    std::string tOut = Name8(pName);
    AppendU32(tOut, 0);
    AppendI16(tOut, pWidth);
    AppendI16(tOut, pHeight);
    AppendU32(tOut, 0);
    AppendI16(tOut, static_cast<int>(pOrigins.size()));
    for (const auto& rOrigin : pOrigins) {
        AppendI16(tOut, rOrigin.first);
        AppendI16(tOut, rOrigin.second);
        AppendI16(tOut, 0);
        AppendI16(tOut, 1);
        AppendI16(tOut, 0);
    }
    return tOut;
}

// A definition lump of pOffsets offsets that all name the one body.
std::string DefinitionLump(const std::string& pBody, int pOffsets)
{
    std::string tOut;
    AppendU32(tOut, static_cast<uint32_t>(pOffsets));
    const uint32_t tBody = 4 + 4 * static_cast<uint32_t>(pOffsets);
    for (int i = 0; i < pOffsets; i++) AppendU32(tOut, tBody);
    return tOut + pBody;
}

std::string Palette()
{
    std::string tOut;
    for (int i = 0; i < 256; i++) {
        tOut += static_cast<char>(i);
        tOut += static_cast<char>(255 - i);
        tOut += '\x07';
    }
    return tOut;
}

std::string Sector(const std::string& pFloor, const std::string& pCeiling)
{
    std::string tOut;
    AppendI16(tOut, 0);
    AppendI16(tOut, 128);
    tOut += Name8(pFloor) + Name8(pCeiling);
    AppendI16(tOut, 200);
    AppendI16(tOut, 0);
    AppendI16(tOut, 0);
    return tOut;
}

// A binary square room of 1024 units walled with WALL1, holding the things given.
LumpList Room(const std::string& pThings)
{
    std::string tVertices;
    for (const auto& rCorner : {std::make_pair(0, 0), std::make_pair(1024, 0), std::make_pair(1024, 1024), std::make_pair(0, 1024)}) {
        AppendI16(tVertices, rCorner.first);
        AppendI16(tVertices, rCorner.second);
    }
    std::string tLines;
    std::string tSides;
    for (int i = 0; i < 4; i++) {
        AppendI16(tLines, i);
        AppendI16(tLines, (i + 1) % 4);
        AppendI16(tLines, 0);
        AppendI16(tLines, 0);
        AppendI16(tLines, 0);
        AppendI16(tLines, i);
        AppendI16(tLines, -1);
        AppendI16(tSides, 0);
        AppendI16(tSides, 0);
        tSides += Name8("-") + Name8("-") + Name8("WALL1");
        AppendI16(tSides, 0);
    }
    return {{"E1M1", ""},          {"THINGS", pThings},
            {"LINEDEFS", tLines},  {"SIDEDEFS", tSides},
            {"VERTEXES", tVertices}, {"SEGS", "s"},
            {"SSECTORS", "s"},     {"NODES", "n"},
            {"SECTORS", Sector("FLOOR1", "CEIL1")},
            {"REJECT", "r"},       {"BLOCKMAP", "b"}};
}

// The palette, the patch name PATCH1 with its picture, the definition lump, the flats.
LumpList Shared(const std::string& pPatch, const std::string& pTexture1)
{
    std::string tNames;
    AppendU32(tNames, 1);
    tNames += Name8("PATCH1");
    return {{"PLAYPAL", Palette()},
            {"PNAMES", tNames},
            {"TEXTURE1", pTexture1},
            {"PATCH1", pPatch},
            {"F_START", ""},
            {"FLOOR1", std::string(4096, '\x09')},
            {"CEIL1", std::string(4096, '\x0a')},
            {"F_END", ""}};
}

LumpList Join(LumpList pFirst, const LumpList& pSecond)
{
    pFirst.insert(pFirst.end(), pSecond.begin(), pSecond.end());
    return pFirst;
}

std::string SmallTextureSet()
{
    return DefinitionLump(DefinitionBody("WALL1", 64, 64, {{0, 0}}), 1);
}

std::string Things(int pCount, int pType)
{
    std::string tOut;
    for (int i = 0; i < pCount; i++) {
        AppendI16(tOut, 16 + i % 992);
        AppendI16(tOut, 16 + (i / 992) % 992);
        AppendI16(tOut, 0);
        AppendI16(tOut, pType);
        AppendI16(tOut, 7);
    }
    return tOut;
}

// Item 1: a 2048 x 509 texture placing one 9 KB patch (2048 shared columns of 509
// rows) pPlacements times.
std::string PlacedOverLargeTexture(int pPlacements)
{
    std::vector<std::pair<int, int>> tOrigins(static_cast<size_t>(pPlacements), {0, 0});
    return BuildWad(Join(Shared(SharedColumnPicture(2048, 509), DefinitionLump(DefinitionBody("WALL1", 2048, 509, tOrigins), 1)),
                         Room("")));
}

// Item 2: pOffsets offsets that all name one body of pOffsets * 2 / 5 placements.
std::string OffsetsToOneBody(int pOffsets)
{
    std::vector<std::pair<int, int>> tOrigins(static_cast<size_t>(pOffsets * 2 / 5), {0, 0});
    return BuildWad(
        Join(Shared(SharedColumnPicture(16, 16), DefinitionLump(DefinitionBody("WALL1", 16, 16, tOrigins), pOffsets)), Room("")));
}

// Item 6: pThings things naming a sprite the file lacks, beside as many empty
// directory entries.
std::string MissingSpriteBesideEmptyEntries(int pThings)
{
    LumpList tLumps = Join(Shared(SharedColumnPicture(16, 16), SmallTextureSet()), Room(Things(pThings, 2014)));
    for (int i = 0; i < pThings; i++) tLumps.push_back({"EMPTY" + std::to_string(i % 1000), ""});
    return BuildWad(tLumps);
}

// Item 6: pThings things whose sprite's last column runs past its lump.
std::string RefusedSprite(int pThings)
{
    std::string tBroken = SharedColumnPicture(256, 16);
    tBroken.pop_back();
    return BuildWad(Join(Join(Shared(SharedColumnPicture(16, 16), SmallTextureSet()), {{"CANDA0", tBroken}}),
                         Room(Things(pThings, 34))));
}

// Item 9: a text map whose last linedef holds pKeys keys the reader does not know.
std::string UnknownLinedefKeys(int pKeys)
{
    std::string tText = "namespace = \"zdoom\";\n";
    const int tCorners[4][2] = {{0, 0}, {128, 0}, {128, 128}, {0, 128}};
    for (const auto& rCorner : tCorners) {
        tText += "vertex\n{\nx = " + std::to_string(rCorner[0]) + ".0;\ny = " + std::to_string(rCorner[1]) + ".0;\n}\n";
    }
    for (int i = 0; i < 4; i++) {
        tText += "linedef\n{\nv1 = " + std::to_string(i) + ";\nv2 = " + std::to_string((i + 1) % 4) +
                 ";\nsidefront = " + std::to_string(i) + ";\n}\n";
        tText += "sidedef\n{\nsector = 0;\ntexturemiddle = \"WALL1\";\n}\n";
    }
    tText += "sector\n{\nheightfloor = 0;\nheightceiling = 128;\ntexturefloor = \"FLOOR1\";\ntextureceiling = \"CEIL1\";\n}\n";
    tText += "linedef\n{\n";
    for (int i = 0; i < pKeys; i++) tText += "k" + std::to_string(i) + "=1;\n";
    tText += "}\n";
    return BuildWad(
        Join(Shared(SharedColumnPicture(16, 16), SmallTextureSet()), {{"E1M1", ""}, {"TEXTMAP", tText}, {"ENDMAP", ""}}));
}

// Item 9: pThings things naming a missing sprite, whose line was once printed per thing.
std::string MissingSpriteThings(int pThings)
{
    return BuildWad(Join(Shared(SharedColumnPicture(16, 16), SmallTextureSet()), Room(Things(pThings, 2014))));
}

// Each map is written once, on first use, and removed when the run ends.
const ScratchFile& MapFile(const std::string& pKey, std::string (*pBuild)(int), int pArgument)
{
    static std::map<std::string, std::unique_ptr<ScratchFile>> xFiles;
    std::unique_ptr<ScratchFile>& rFile = xFiles[pKey + std::to_string(pArgument)];
    if (!rFile) rFile.reset(new ScratchFile(pBuild(pArgument)));
    return *rFile;
}

// Standard error goes to a scratch file for the scope, whose lines are then counted.
class CountedStderr
{
public:
    CountedStderr() : mSaved(dup(2))
    {
        fflush(stderr);
        mFile = tmpfile();
        if (mFile) dup2(fileno(mFile), 2);
    }
    ~CountedStderr()
    {
        Restore();
        if (mFile) fclose(mFile);
    }
    CountedStderr(const CountedStderr&) = delete;
    CountedStderr& operator=(const CountedStderr&) = delete;
    // Puts standard error back and gives the lines written meanwhile that speak of the
    // map's content (an error, a warning or the change to a text map), leaving out the
    // activation's own progress lines.
    int Lines()
    {
        Restore();
        if (!mFile) return 0;
        int tLines = 0;
        rewind(mFile);
        char tLine[1024];
        while (fgets(tLine, sizeof(tLine), mFile)) {
            tLines += strstr(tLine, "Error") || strstr(tLine, "Warning") || strstr(tLine, "-->");
        }
        return tLines;
    }

private:
    void Restore()
    {
        fflush(stderr);
        if (mSaved >= 0) {
            dup2(mSaved, 2);
            close(mSaved);
            mSaved = -1;
        }
    }
    int mSaved = -1;
    FILE* mFile = nullptr;
};

// Reads the file and begins level 0 once an iteration, with a data library and camera
// manager in place, as the game does. The counters: the slowest iteration, the peak
// resident size of the process while one ran (all of it, as the rule counts it) and
// what one added to it, the rule's memory limit for this map, and the lines about the
// map's content the last one printed.
void ReadAndActivateEachIteration(benchmark::State& pState, const ScratchFile& pFile, size_t pBytes)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no display");
        return;
    }
    if (!pFile.IsReady()) {
        pState.SkipWithError("the map file was not written");
        return;
    }
    BenchStateScope tScope;
    DataLibrary tLibrary;
    CameraManager tCameras;
    Global::Shared()->gDataLibrary = &tLibrary;
    Global::Shared()->gCameraManager = &tCameras;
    double tSlowest = 0.0;
    double tPeakMB = 0.0;
    double tAddedMB = 0.0;
    int tLines = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        const double tBaseMB = benchmem::StatusMB("VmRSS");
        benchmem::ResetPeak();
        pState.ResumeTiming();
        CountedStderr tErrors;
        const auto tStart = std::chrono::steady_clock::now();
        bool tActive = false;
        {
            WADFile tWad;
            tWad.Clear(false);
            tWad.ParseFile(pFile.Path().c_str());
            tWad.BeginLevel(0);
            tActive = tWad.IsLevelActive();
        }
        const double tSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        tLines = tErrors.Lines();
        pState.PauseTiming();
        if (!tActive) {
            pState.SkipWithError("the map did not activate");
            pState.ResumeTiming();
            return;
        }
        if (tSeconds > tSlowest) tSlowest = tSeconds;
        const double tPeak = benchmem::StatusMB("VmHWM");
        if (tPeak > tPeakMB) tPeakMB = tPeak;
        if (tPeak - tBaseMB > tAddedMB) tAddedMB = tPeak - tBaseMB;
        pState.ResumeTiming();
    }
    pState.counters["seconds"] = tSlowest;
    pState.counters["peak_MB"] = tPeakMB;
    pState.counters["added_MB"] = tAddedMB;
    pState.counters["limit_MB"] = 256.0 + 64.0 * static_cast<double>(pBytes) / (1024.0 * 1024.0);
    pState.counters["map_KB"] = static_cast<double>(pBytes) / 1024.0;
    pState.counters["lines"] = tLines;
}

void RunRow(benchmark::State& pState, const char* pKey, std::string (*pBuild)(int))
{
    const int tArgument = static_cast<int>(pState.range(0));
    const ScratchFile& rFile = MapFile(pKey, pBuild, tArgument);
    ReadAndActivateEachIteration(pState, rFile, pBuild(tArgument).size());
}

} // namespace

// Item 1: 3,000 placements (52 KB) took 29.7 s, 10,000 (122 KB) 96 s.
static void BM_WADHostilePlacementsOverLargeTexture(benchmark::State& pState)
{
    RunRow(pState, "placements", PlacedOverLargeTexture);
}
BENCHMARK(BM_WADHostilePlacementsOverLargeTexture)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Item 2: 7,000 offsets to 2,800 placements (57 KB) took 288 MB; 12,500 to 5,000
// (114 KB) 718 MB and 4.3 s.
static void BM_WADHostileOffsetsToOneDefinition(benchmark::State& pState)
{
    RunRow(pState, "offsets", OffsetsToOneBody);
}
BENCHMARK(BM_WADHostileOffsetsToOneDefinition)->Arg(7000)->Arg(12500)->Unit(benchmark::kMillisecond);

// Item 6: 30,000 things of a missing sprite beside 30,000 empty entries (794 KB) took
// 3.5 s; 60,000 things of a refused sprite (614 KB) 3.6 s.
static void BM_WADHostileMissingSpriteThings(benchmark::State& pState)
{
    RunRow(pState, "missingsprite", MissingSpriteBesideEmptyEntries);
}
BENCHMARK(BM_WADHostileMissingSpriteThings)->Arg(30000)->Unit(benchmark::kMillisecond);

static void BM_WADHostileRefusedSpriteThings(benchmark::State& pState)
{
    RunRow(pState, "refusedsprite", RefusedSprite);
}
BENCHMARK(BM_WADHostileRefusedSpriteThings)->Arg(60000)->Unit(benchmark::kMillisecond);

// Item 9: 20,000 linedef keys the reader does not know (134 KB of text) printed 20,000
// lines, and 20,000 things of a missing sprite (214 KB) as many; the lines counter
// holds at most 21 about the map beside the activation's own progress lines.
static void BM_WADHostileUnknownLinedefKeys(benchmark::State& pState)
{
    RunRow(pState, "unknownkeys", UnknownLinedefKeys);
}
BENCHMARK(BM_WADHostileUnknownLinedefKeys)->Arg(20000)->Unit(benchmark::kMillisecond);

static void BM_WADHostileMissingSpriteLines(benchmark::State& pState)
{
    RunRow(pState, "spritelines", MissingSpriteThings);
}
BENCHMARK(BM_WADHostileMissingSpriteLines)->Arg(20000)->Unit(benchmark::kMillisecond);
