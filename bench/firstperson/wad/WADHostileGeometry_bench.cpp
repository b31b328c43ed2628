// Activating hand-made maps whose geometry costs far more than their bytes: one star
// outline of many corners, 3D floors whose control lines share one tag with many
// rooms, many things inside one outline of many corners, a fan of triangles around
// one vertex, and close diagonal lines that the grid fallback would split without
// end. Each row reads and activates within 3 s and 256 MB plus 64 bytes a map byte;
// time and peak memory are the counters.
#include "core/base/Global.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/wad/WadBenchFiles.h"
#include "present/cameras/CameraManager.h"
#include "support/BenchContext.h"
#include "support/PeakMemory.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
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

// A binary map: vertices, one-sided or two-sided lines, one sidedef per line side.
struct BinaryMap
{
    std::vector<std::pair<int, int>> mVertices;
    std::string mLines;
    std::string mSides;
    int mSideCount = 0;
    int mSectorCount = 1;
    std::string mThings;

    std::map<int, int> mSideOfSector;

    // One sidedef per sector, shared by every line facing it: side indices are
    // signed 16-bit in the binary lumps.
    int Side(int pSector)
    {
        const auto tKnown = mSideOfSector.find(pSector);
        if (tKnown != mSideOfSector.end()) return tKnown->second;
        mSideOfSector[pSector] = mSideCount;
        AppendI16(mSides, 0);
        AppendI16(mSides, 0);
        mSides += Name8("-") + Name8("-") + Name8("-");
        AppendI16(mSides, pSector);
        return mSideCount++;
    }
    void Line(int pV1, int pV2, int pFront, int pBack)
    {
        const int tValues[7] = {pV1, pV2, 0, 0, 0, pFront, pBack};
        for (int tValue : tValues) AppendI16(mLines, tValue);
    }
    void Thing(int pX, int pY, int pType)
    {
        const int tValues[5] = {pX, pY, 0, pType, 7};
        for (int tValue : tValues) AppendI16(mThings, tValue);
    }
    std::string Build() const
    {
        std::string tVertices;
        for (const auto& rVertex : mVertices) {
            AppendI16(tVertices, rVertex.first);
            AppendI16(tVertices, rVertex.second);
        }
        std::string tSectors;
        for (int i = 0; i < mSectorCount; i++) {
            AppendI16(tSectors, 0);
            AppendI16(tSectors, 128);
            tSectors += Name8("FLOOR1") + Name8("CEIL1");
            AppendI16(tSectors, 200);
            AppendI16(tSectors, 0);
            AppendI16(tSectors, 0);
        }
        return BuildWad({{"F_START", ""},    {"FLOOR1", std::string(4096, '\x09')},
                         {"CEIL1", std::string(4096, '\x0a')},
                         {"F_END", ""},      {"E1M1", ""},
                         {"THINGS", mThings}, {"LINEDEFS", mLines},
                         {"SIDEDEFS", mSides}, {"VERTEXES", tVertices},
                         {"SEGS", "s"},      {"SSECTORS", "s"},
                         {"NODES", "n"},     {"SECTORS", tSectors},
                         {"REJECT", "r"},    {"BLOCKMAP", "b"}});
    }
};

// Item 3: one star-shaped sector of pCorners corners, tips at 30,000 and 15,000 units.
std::string Star(int pCorners)
{
    BinaryMap tMap;
    for (int i = 0; i < pCorners; i++) {
        const double tAngle = 6.283185307179586 * i / pCorners;
        const double tRadius = (i % 2 == 0) ? 30000.0 : 15000.0;
        tMap.mVertices.push_back({static_cast<int>(std::lround(tRadius * std::cos(tAngle))),
                                  static_cast<int>(std::lround(tRadius * std::sin(tAngle)))});
    }
    for (int i = 0; i < pCorners; i++) tMap.Line(i, (i + 1) % pCorners, tMap.Side(0), -1);
    return tMap.Build();
}

// Item 5: pThings things inside one round sector of pCorners corners.
std::string ThingsInOneOutline(int pThings)
{
    const int tCorners = pThings;
    BinaryMap tMap;
    for (int i = 0; i < tCorners; i++) {
        const double tAngle = 6.283185307179586 * i / tCorners;
        tMap.mVertices.push_back({static_cast<int>(std::lround(30000.0 * std::cos(tAngle))),
                                  static_cast<int>(std::lround(30000.0 * std::sin(tAngle)))});
    }
    for (int i = 0; i < tCorners; i++) tMap.Line(i, (i + 1) % tCorners, tMap.Side(0), -1);
    for (int i = 0; i < pThings; i++) tMap.Thing(-20000 + (i % 200) * 200, -20000 + (i / 200) * 200, 2014);
    return tMap.Build();
}

// Item 7: pTriangles triangular sectors around one vertex, each sharing its spokes.
// Past about 6,300 triangles every tip is narrower than the 0.001 radians under which
// the cut takes a corner for a straight one, so nearly every outline is traced (the
// outlines counter) and then found flat, giving no floor piece; a text map of the
// same fan does the same.
std::string Fan(int pTriangles)
{
    BinaryMap tMap;
    tMap.mSectorCount = pTriangles;
    tMap.mVertices.push_back({0, 0});
    for (int i = 0; i < pTriangles; i++) {
        const double tAngle = 6.283185307179586 * i / pTriangles;
        tMap.mVertices.push_back({static_cast<int>(std::lround(30000.0 * std::cos(tAngle))),
                                  static_cast<int>(std::lround(30000.0 * std::sin(tAngle)))});
    }
    // Spoke i runs from the centre to rim vertex i; sector i lies between spokes i and i + 1.
    for (int i = 0; i < pTriangles; i++) tMap.Line(0, 1 + i, tMap.Side(i), tMap.Side((i + pTriangles - 1) % pTriangles));
    for (int i = 0; i < pTriangles; i++) tMap.Line(1 + (i + 1) % pTriangles, 1 + i, tMap.Side(i), -1);
    return tMap.Build();
}

// Item 8: a square room crossed by pDiagonals one-sided diagonals one unit apart.
std::string Diagonals(int pDiagonals)
{
    BinaryMap tMap;
    tMap.mVertices = {{0, 0}, {2048, 0}, {2048, 2048}, {0, 2048}};
    for (int i = 0; i < 4; i++) tMap.Line(i, (i + 1) % 4, tMap.Side(0), -1);
    for (int i = 0; i < pDiagonals; i++) {
        const int tFirst = static_cast<int>(tMap.mVertices.size());
        tMap.mVertices.push_back({16 + i, 16});
        tMap.mVertices.push_back({2032, 2032 - i});
        tMap.Line(tFirst, tFirst + 1, tMap.Side(0), -1);
    }
    return tMap.Build();
}

// Item 4: pRooms square rooms of tag 7 and pControls control lines of that tag, as a
// text map written as tightly as the reader takes it: one sidedef for each sector,
// the control lines the sides of squares of the control sector.
std::string FloorsOfOneTag(int pRooms, int pControls)
{
    std::string tText = "namespace=\"zdoom\";\n";
    std::string tLines;
    int tVertex = 0;
    auto tSquare = [&](int pX, int pY, int pSide, int pSides, const char* pSpecial) {
        const int tCorners[4][2] = {{pX, pY}, {pX + 64, pY}, {pX + 64, pY + 64}, {pX, pY + 64}};
        for (const auto& rCorner : tCorners) {
            tText += "vertex\n{\nx=" + std::to_string(rCorner[0]) + ";\ny=" + std::to_string(rCorner[1]) + ";\n}\n";
        }
        for (int i = 0; i < pSides; i++) {
            tLines += "linedef\n{\nv1=" + std::to_string(tVertex + i) + ";\nv2=" + std::to_string(tVertex + (i + 1) % 4) +
                      ";\nsidefront=" + std::to_string(pSide) + ";\n" + pSpecial + "}\n";
        }
        tVertex += 4;
    };
    for (int r = 0; r < pRooms; r++) tSquare((r % 20) * 100, (r / 20) * 100, 0, 4, "");
    // Four control lines to a square; a last square holds what is left over, closed by
    // plain lines.
    for (int c = 0; c < pControls; c += 4) {
        const int tSides = std::min(4, pControls - c);
        tSquare(-4000 + (c / 4 % 20) * 100, -4000 + (c / 80) * 100, 1, tSides, "special=160;\narg0=7;\n");
        for (int i = tSides; i < 4; i++) {
            tLines += "linedef\n{\nv1=" + std::to_string(tVertex - 4 + i) + ";\nv2=" + std::to_string(tVertex - 4 + (i + 1) % 4) +
                      ";\nsidefront=1;\n}\n";
        }
    }
    tText += tLines;
    tText += "sidedef\n{\nsector=0;\n}\nsidedef\n{\nsector=1;\n}\n";
    tText += "sector\n{\nid=7;\nheightfloor=0;\nheightceiling=128;\ntexturefloor=\"FLOOR1\";\ntextureceiling=\"CEIL1\";\n}\n";
    tText += "sector\n{\nheightfloor=32;\nheightceiling=64;\ntexturefloor=\"FLOOR1\";\ntextureceiling=\"CEIL1\";\n}\n";
    return BuildWad({{"F_START", ""},
                     {"FLOOR1", std::string(4096, '\x09')},
                     {"CEIL1", std::string(4096, '\x0a')},
                     {"F_END", ""},
                     {"MAP01", ""},
                     {"TEXTMAP", tText},
                     {"ENDMAP", ""}});
}

std::string FloorsOfOneTagRow(int pRooms)
{
    return FloorsOfOneTag(pRooms, 1500);
}

ScratchFile& MapFile(const std::string& pKey, std::string (*pBuild)(int), int pArgument)
{
    static std::map<std::string, std::unique_ptr<ScratchFile>> xFiles;
    std::unique_ptr<ScratchFile>& rFile = xFiles[pKey + std::to_string(pArgument)];
    if (!rFile) rFile.reset(new ScratchFile(pBuild(pArgument)));
    return *rFile;
}

// Reads and activates slot 0 once per iteration, as the game does (with the grid
// built over the outlines afterwards when pThenGrid is set, as the grid's own tests
// hand them over); the seconds and the peak memory added are the counters, with the
// rule's memory limit for the map's size beside them.
void ReadAndActivate(benchmark::State& pState, const std::string& pPath, bool pThenGrid)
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
    QuietStderr tQuiet;
    double tWorstSeconds = 0.0;
    double tPeakMB = 0.0;
    double tFloors = 0.0;
    double tMapBytes = 0.0;
    double tWalls = 0.0;
    double tOutlines = 0.0;
    for (auto _ : pState) {
        pState.PauseTiming();
        const double tBaseMB = benchmem::StatusMB("VmRSS");
        benchmem::ResetPeak();
        pState.ResumeTiming();
        const auto tStart = std::chrono::steady_clock::now();
        {
            WADFile tWad;
            tWad.Clear(false);
            tWad.ParseFile(pPath.c_str());
            tWad.BeginLevel(0);
            if (!tWad.IsLevelActive()) {
                pState.SkipWithError("the map did not activate");
                return;
            }
            if (pThenGrid) {
                std::unique_ptr<BirchLinkedList> tMesh(tWad.BuildBinaryMesh(tWad.GetSectorOutlines()));
            }
            tFloors = static_cast<double>(tWad.GetFloors().size());
            tWalls = static_cast<double>(tWad.GetWalls().size());
            tOutlines = static_cast<double>(tWad.GetSectorOutlines()->GetListSize());
        }
        const double tSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        pState.PauseTiming();
        tWorstSeconds = std::max(tWorstSeconds, tSeconds);
        tPeakMB = std::max(tPeakMB, benchmem::StatusMB("VmHWM") - tBaseMB);
        if (FILE* tFile = fopen(pPath.c_str(), "rb")) {
            fseek(tFile, 0, SEEK_END);
            tMapBytes = static_cast<double>(ftell(tFile));
            fclose(tFile);
        }
        pState.ResumeTiming();
    }
    pState.counters["seconds"] = tWorstSeconds;
    pState.counters["peak_MB"] = tPeakMB;
    pState.counters["limit_MB"] = 256.0 + 64.0 * tMapBytes / (1024.0 * 1024.0);
    pState.counters["map_KB"] = tMapBytes / 1024.0;
    pState.counters["floors"] = tFloors;
    pState.counters["walls"] = tWalls;
    pState.counters["outlines"] = tOutlines;
}

} // namespace

static void BM_WADHostileStarOutline(benchmark::State& pState)
{
    ReadAndActivate(pState, MapFile("star", Star, static_cast<int>(pState.range(0))).Path(), false);
}
BENCHMARK(BM_WADHostileStarOutline)->Arg(12000)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_WADHostile3DFloorsOfOneTag(benchmark::State& pState)
{
    ReadAndActivate(pState, MapFile("floors3d", FloorsOfOneTagRow, static_cast<int>(pState.range(0))).Path(), false);
}
BENCHMARK(BM_WADHostile3DFloorsOfOneTag)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_WADHostileThingsInOneOutline(benchmark::State& pState)
{
    ReadAndActivate(pState, MapFile("things", ThingsInOneOutline, static_cast<int>(pState.range(0))).Path(), false);
}
BENCHMARK(BM_WADHostileThingsInOneOutline)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_WADHostileFanAtOneVertex(benchmark::State& pState)
{
    ReadAndActivate(pState, MapFile("fan", Fan, static_cast<int>(pState.range(0))).Path(), false);
}
BENCHMARK(BM_WADHostileFanAtOneVertex)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_WADHostileCloseDiagonals(benchmark::State& pState)
{
    ReadAndActivate(pState, MapFile("diagonals", Diagonals, static_cast<int>(pState.range(0))).Path(), true);
}
BENCHMARK(BM_WADHostileCloseDiagonals)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1);
