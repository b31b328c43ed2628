// Activating hand-made WADs that cost far more than their bytes, beside the sample
// world: huge textures tiled from one patch, thousands of patchless definitions, one
// 1 MiB patch placed tens of thousands of times, and tens of thousands of distinct
// wall and flat names. Goal: each under 0.5 s and 256 MB; the sample no slower.
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/wad/WadBenchFiles.h"
#include "present/cameras/CameraManager.h"
#include "support/BenchContext.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using wadbench::AppendI16;
using wadbench::AppendU32;
using wadbench::BuildWad;
using wadbench::Name8;
using wadbench::QuietStderr;
using wadbench::ScratchFile;

using LumpList = std::vector<std::pair<std::string, std::string>>;

// A picture of pColumns columns, each the same posts: (top row, length) pairs whose
// pixels are all pIndex.
std::string Picture(int pColumns, int pHeight, const std::vector<std::pair<int, int>>& pPosts, uint8_t pIndex)
{
    std::string tColumn;
    for (const auto& rPost : pPosts) {
        tColumn += static_cast<char>(rPost.first);
        tColumn += static_cast<char>(rPost.second);
        tColumn += '\0';
        tColumn += std::string(static_cast<size_t>(rPost.second), static_cast<char>(pIndex));
        tColumn += '\0';
    }
    tColumn += '\xff';
    std::string tOut;
    AppendI16(tOut, pColumns);
    AppendI16(tOut, pHeight);
    AppendU32(tOut, 0);
    const uint32_t tFirst = 8 + 4 * static_cast<uint32_t>(pColumns);
    for (int c = 0; c < pColumns; c++) AppendU32(tOut, tFirst + static_cast<uint32_t>(c * tColumn.size()));
    for (int c = 0; c < pColumns; c++) tOut += tColumn;
    return tOut;
}

struct Placement
{
    int mX;
    int mY;
};

struct Definition
{
    std::string mName;
    int mWidth;
    int mHeight;
    std::vector<Placement> mPlacements;
};

// A definition lump; every placement uses patch index 0.
std::string Textures(const std::vector<Definition>& pDefinitions)
{
    std::string tBodies;
    std::vector<uint32_t> tOffsets;
    const uint32_t tFirst = 4 + 4 * static_cast<uint32_t>(pDefinitions.size());
    for (const Definition& rDef : pDefinitions) {
        tOffsets.push_back(tFirst + static_cast<uint32_t>(tBodies.size()));
        tBodies += Name8(rDef.mName);
        AppendU32(tBodies, 0);
        AppendI16(tBodies, rDef.mWidth);
        AppendI16(tBodies, rDef.mHeight);
        AppendU32(tBodies, 0);
        AppendI16(tBodies, static_cast<int>(rDef.mPlacements.size()));
        for (const Placement& rPlace : rDef.mPlacements) {
            AppendI16(tBodies, rPlace.mX);
            AppendI16(tBodies, rPlace.mY);
            AppendI16(tBodies, 0);
            AppendI16(tBodies, 1);
            AppendI16(tBodies, 0);
        }
    }
    std::string tOut;
    AppendU32(tOut, static_cast<uint32_t>(pDefinitions.size()));
    for (uint32_t tOffset : tOffsets) AppendU32(tOut, tOffset);
    return tOut + tBodies;
}

std::string Sidedef(const std::string& pUpper, const std::string& pLower, const std::string& pMiddle, int pSector)
{
    std::string tOut;
    AppendI16(tOut, 0);
    AppendI16(tOut, 0);
    tOut += Name8(pUpper) + Name8(pLower) + Name8(pMiddle);
    AppendI16(tOut, pSector);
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

// One square room of 128 units whose four walls show the names given (in turn), with
// the sidedefs and sectors given after its own: they name textures and flats without
// bounding any room.
LumpList Room(const std::vector<std::string>& pWallNames, const std::string& pExtraSides, const std::string& pExtraSectors)
{
    std::string tVertices;
    for (const auto& rCorner : {std::make_pair(0, 0), std::make_pair(128, 0), std::make_pair(128, 128), std::make_pair(0, 128)}) {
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
        tSides += Sidedef("-", "-", pWallNames[i % pWallNames.size()], 0);
    }
    return {{"E1M1", ""},          {"THINGS", ""},
            {"LINEDEFS", tLines},  {"SIDEDEFS", tSides + pExtraSides},
            {"VERTEXES", tVertices}, {"SEGS", "s"},
            {"SSECTORS", "s"},     {"NODES", "n"},
            {"SECTORS", Sector("FLOOR1", "CEIL1") + pExtraSectors},
            {"REJECT", "r"},       {"BLOCKMAP", "b"}};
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

// The palette, one patch name, the patch and definition lumps given, and the room's flats.
LumpList Shared(const std::string& pPatch, const std::string& pTexture1)
{
    std::string tNames;
    AppendU32(tNames, 1);
    tNames += Name8("PATCH1");
    return {{"PLAYPAL", Palette()}, {"PNAMES", tNames},
            {"TEXTURE1", pTexture1}, {"PATCH1", pPatch},
            {"F_START", ""},        {"FLOOR1", std::string(4096, '\x09')},
            {"CEIL1", std::string(4096, '\x0a')}, {"F_END", ""}};
}

LumpList Join(LumpList pFirst, const LumpList& pSecond)
{
    pFirst.insert(pFirst.end(), pSecond.begin(), pSecond.end());
    return pFirst;
}

// Item 1: a 64 KiB patch (256 columns of one 250-texel post) placed 256 times along
// the diagonal of each of pTextures textures of 16384 x 16384.
std::string TiledGiants(int pTextures)
{
    const std::string tPatch = Picture(256, 250, {{0, 250}}, 5);
    std::vector<Definition> tDefinitions;
    std::vector<std::string> tNames;
    for (int t = 0; t < pTextures; t++) {
        Definition tDefinition{"GIANT" + std::to_string(t), 16384, 16384, {}};
        for (int i = 0; i < 256; i++) tDefinition.mPlacements.push_back({i * 63, i * 63});
        tDefinitions.push_back(tDefinition);
        tNames.push_back(tDefinition.mName);
    }
    return BuildWad(Join(Shared(tPatch, Textures(tDefinitions)), Room(tNames, "", "")));
}

// Item 2: pCount patchless 256 x 256 definitions, every one named by a sidedef.
std::string PatchlessDefinitions(int pCount)
{
    std::vector<Definition> tDefinitions;
    std::string tSides;
    std::vector<std::string> tNames;
    for (int i = 0; i < pCount; i++) {
        tDefinitions.push_back({"T" + std::to_string(i), 256, 256, {}});
        tNames.push_back(tDefinitions.back().mName);
    }
    for (size_t i = 0; i < tNames.size(); i += 3) {
        tSides += Sidedef(tNames[i], i + 1 < tNames.size() ? tNames[i + 1] : "-", i + 2 < tNames.size() ? tNames[i + 2] : "-", 0);
    }
    return BuildWad(Join(Shared(Picture(1, 1, {}, 0), Textures(tDefinitions)), Room({"T0"}, tSides, "")));
}

// Item 3: one 64 x 64 texture placing a 1 MiB patch (2048 columns of two posts)
// pPlacements times at scattered origins over it.
std::string PlacedPatch(int pPlacements)
{
    const std::string tPatch = Picture(2048, 491, {{0, 255}, {254, 237}}, 7);
    Definition tDefinition{"WALL1", 64, 64, {}};
    for (int i = 0; i < pPlacements; i++) tDefinition.mPlacements.push_back({-((i * 37) % 1984), -((i * 13) % 427)});
    return BuildWad(Join(Shared(tPatch, Textures({tDefinition})), Room({"WALL1"}, "", "")));
}

// Item 4: pSides sidedefs, each with a distinct middle name no definition gives, or
// pSides sectors, each with distinct floor and ceiling flats the file lacks.
std::string DistinctNames(int pSides, bool pFlats)
{
    std::string tSides;
    std::string tSectors;
    for (int i = 0; i < pSides; i++) {
        if (pFlats) tSectors += Sector("F" + std::to_string(i), "C" + std::to_string(i));
        else tSides += Sidedef("-", "-", "W" + std::to_string(i), 0);
    }
    const std::string tTexture1 = Textures({{"WALL1", 64, 64, {{0, 0}}}});
    return BuildWad(Join(Shared(Picture(64, 64, {{0, 64}}, 3), tTexture1), Room({"WALL1"}, tSides, tSectors)));
}

// Each map is written once, on first use, and removed when the run ends.
ScratchFile& MapFile(const std::string& pKey, std::string (*pBuild)(int), int pArgument)
{
    static std::map<std::string, std::unique_ptr<ScratchFile>> xFiles;
    std::unique_ptr<ScratchFile>& rFile = xFiles[pKey + std::to_string(pArgument)];
    if (!rFile) rFile.reset(new ScratchFile(pBuild(pArgument)));
    return *rFile;
}

std::string DistinctWallNames(int pSides)
{
    return DistinctNames(pSides, false);
}

std::string DistinctFlatNames(int pSectors)
{
    return DistinctNames(pSectors, true);
}

// Activates slot 0 of the file once per iteration, with a data library and camera
// manager in place, as the game does; the textures made are the "textures" counter.
void ActivateEachIteration(benchmark::State& pState, const std::string& pPath, int pSlot)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no display");
        return;
    }
    BenchStateScope tScope;
    DataLibrary tLibrary;
    CameraManager tCameras;
    Global::Shared()->gDataLibrary = &tLibrary;
    Global::Shared()->gCameraManager = &tCameras;
    WADFile tWad;
    tWad.Clear(false);
    tWad.ParseFile(pPath.c_str());
    if (!tWad.IsFileLoaded()) {
        pState.SkipWithError("the map file was not read");
        return;
    }
    tWad.LoadPatchNames();
    tWad.SetLevelPointers(pSlot);
    QuietStderr tQuiet;
    size_t tTextures = 0;
    for (auto _ : pState) {
        tWad.ActivateLevel(pSlot);
        if (!tWad.IsLevelActive()) {
            pState.SkipWithError("the map did not activate");
            return;
        }
        tTextures = tWad.GetWallTextures().size() + tWad.GetFlats().size();
    }
    pState.counters["textures"] = static_cast<double>(tTextures);
}

} // namespace

// The sample world's two levels, as the build writes the file.
static void BM_WADActivateSampleWorld(benchmark::State& pState)
{
    ActivateEachIteration(pState, KESTREL_BIN_DIR "/Data/FirstPerson/SampleWorld.wad", static_cast<int>(pState.range(0)));
}
BENCHMARK(BM_WADActivateSampleWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_WADActivateTiledGiants(benchmark::State& pState)
{
    ActivateEachIteration(pState, MapFile("giants", TiledGiants, static_cast<int>(pState.range(0))).Path(), 0);
}
BENCHMARK(BM_WADActivateTiledGiants)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

static void BM_WADActivatePatchlessDefinitions(benchmark::State& pState)
{
    ActivateEachIteration(pState, MapFile("patchless", PatchlessDefinitions, static_cast<int>(pState.range(0))).Path(), 0);
}
BENCHMARK(BM_WADActivatePatchlessDefinitions)->Arg(1000)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond);

static void BM_WADActivatePlacedPatch(benchmark::State& pState)
{
    ActivateEachIteration(pState, MapFile("placed", PlacedPatch, static_cast<int>(pState.range(0))).Path(), 0);
}
BENCHMARK(BM_WADActivatePlacedPatch)->Arg(3000)->Arg(32767)->Unit(benchmark::kMillisecond);

static void BM_WADActivateDistinctWallNames(benchmark::State& pState)
{
    ActivateEachIteration(pState, MapFile("walls", DistinctWallNames, static_cast<int>(pState.range(0))).Path(), 0);
}
BENCHMARK(BM_WADActivateDistinctWallNames)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

static void BM_WADActivateDistinctFlatNames(benchmark::State& pState)
{
    ActivateEachIteration(pState, MapFile("flats", DistinctFlatNames, static_cast<int>(pState.range(0))).Path(), 0);
}
BENCHMARK(BM_WADActivateDistinctFlatNames)->Arg(20000)->Unit(benchmark::kMillisecond);
