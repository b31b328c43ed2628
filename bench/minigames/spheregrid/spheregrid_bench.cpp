// The sphere-grid level, each against a floor measured in the same iterations: one
// globe frame (chequered floor, a full window of spheres, runner and shadow) against as
// many plain quads drawn from one vertex array, and the ring search from a touched cell
// of a 64 x 64 lattice of red rings against one scan of the same grid.
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/math/TwoDimensionReal.h"
#include "minigames/spheregrid/VavuViduriLevel.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/BenchContext.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Measures two parts of VavuViduriLevel, each next to a simpler workload in the same loop
// iteration. The globe benchmark keeps one BenchGlobe for the run, renders its level, then draws
// an equal count of flat quads from client memory. The ring benchmark fills a local level with a
// lattice, runs RunRedChecker from its middle cell, then reads each cell once. In both, three
// clock readings split an iteration into two spans, whose sums become milliseconds per iteration
// and a ratio. The globe benchmark needs an OpenGL context before its fixture is built.
constexpr int cxFloorQuads = 36 * 72;
constexpr int cxLatticeSide = 64;

// A level in a data library of its own, with 8 x 8 textures for every image it draws,
// in a stage on a grid that fills the whole view window with blue spheres.
struct BenchGlobe
{
    DataLibrary mLibrary;
    VavuViduriLevel* mLevel = nullptr;
    int mSpheres = 0;

    BenchGlobe()
    {
        // The level is constructed without being handed a library, so this one goes into the
        // global record first and is filled before the level is made.
        Global::Shared()->gDataLibrary = &mLibrary;
        std::vector<uint8_t> tPixels(8 * 8 * 4, 200);
        const char* cxImages[] = {
            "Root/Images/Sprites/Rozidovid_Golem/South|0", "Root/Images/Sprites/Rozidovid_Golem/North|0",
            "Root/Images/Sprites/Rozidovid_Golem/North|1", "Root/Images/Sprites/Rozidovid_Golem/North|2",
            "Root/Images/Sprites/Rozidovid_Golem/North|3", "Root/Images/Sprites/Sphere/Shadow",
            "Root/Images/Sprites/Sphere/Blue",             "Root/Images/Sprites/Sphere/Red",
            "Root/Images/Sprites/Sphere/Yellow",           "Root/Images/Sprites/Sphere/Bumper",
        };
        mLibrary.AddPath("Root/Images/Sprites/Rozidovid_Golem/");
        mLibrary.AddPath("Root/Images/Sprites/Sphere/");
        for (const char* rPath : cxImages) {
            mLibrary.RegisterPointer(rPath, new BirchBitmap(tPixels.data(), 8, 8), BirchBitmap::DeleteThis);
        }
        mLibrary.RegisterFont("Bench Font", new BirchFont(), "");
        mLibrary.RegisterFontAlias("Bench Font", "Blue Sphere Main");
        mLevel = new VavuViduriLevel();
        mLevel->SetLevelSelectMode(false);
        // The grid has exactly the dimensions of the view window, and it is sized before its cells
        // are set.
        mLevel->SizeMap(VavuViduriLevel::cxWindowW, VavuViduriLevel::cxWindowH);
        for (int x = 0; x < VavuViduriLevel::cxWindowW; x++) {
            for (int y = 0; y < VavuViduriLevel::cxWindowH; y++) mLevel->SetMapElement(x, y, VavuViduriLevel::cxCellBlue);
        }
        // Refilled after the last cell is set, so the window is taken from the finished grid.
        mLevel->RefillViewWindow();
        mSpheres = VavuViduriLevel::cxWindowW * VavuViduriLevel::cxWindowH;
    }
};

// Plain untextured quads of a sphere's screen size, laid over the screen in one array.
std::vector<float> PlainQuads(int pCount)
{
    std::vector<float> tVertices;
    // Eight floats per quad: an x and a y for each of four corners.
    tVertices.reserve(static_cast<size_t>(pCount) * 8);
    for (int i = 0; i < pCount; i++) {
        // Steps of 37 and 53 scatter the quads. The modulus keeps x at or below cxBenchWindowW -
        // 21, so the right edge, 20 further on, ends at cxBenchWindowW - 1 at most; the same holds
        // for y.
        const float tX = static_cast<float>((i * 37) % (cxBenchWindowW - 20));
        const float tY = static_cast<float>((i * 53) % (cxBenchWindowH - 20));
        // Corners go round the outline, as GL_QUADS expects; a crosswise order would fold the
        // quad.
        const float tQuad[8] = { tX, tY, tX + 20.0f, tY, tX + 20.0f, tY + 20.0f, tX, tY + 20.0f };
        tVertices.insert(tVertices.end(), tQuad, tQuad + 8);
    }
    return tVertices;
}

// Every cell on an even row or column is red: each blue cell sits inside a 3 x 3 ring.
void FillLattice(VavuViduriLevel& rLevel)
{
    rLevel.SizeMap(cxLatticeSide, cxLatticeSide);
    for (int x = 0; x < cxLatticeSide; x++) {
        for (int y = 0; y < cxLatticeSide; y++) {
            // Only cells with both coordinates odd stay blue: (1, 1) is blue, while (1, 2) and (2,
            // 2) are red. That makes 1024 blue cells and 3072 red ones.
            const bool tOnLine = x % 2 == 0 || y % 2 == 0;
            rLevel.SetMapElement(x, y, tOnLine ? VavuViduriLevel::cxCellRedTouched : VavuViduriLevel::cxCellBlue);
        }
    }
}

} // namespace

static void BM_SphereGlobeFrameAgainstPlainQuads(benchmark::State& pState)
{
    // Checked before the fixture is built, since the fixture makes bitmaps that are drawn through
    // OpenGL.
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no OpenGL context (run under Xvfb)");
        return;
    }
    BenchStateScope tState;
    // Kept by hand and put back after the loop, so that rendering here leaves the flag as it was
    // found.
    const bool tMenusDrawn = MapManager::xHasRenderedMenus;
    // The framework may call this function several times while it settles on an iteration count;
    // the static keeps the level and its images from being built again.
    static BenchGlobe* xBench = new BenchGlobe();
    Global* rGlobal = Global::Shared();
    // The BenchGlobe constructor sets this only on the first call, so each later call has to point
    // the global record at the library again.
    rGlobal->gDataLibrary = &xBench->mLibrary;
    rGlobal->gWindowWidth = cxBenchWindowW;
    rGlobal->gWindowHeight = cxBenchWindowH;
    DisplayManager::xViewportW = cxBenchWindowW;
    DisplayManager::xViewportH = cxBenchWindowH;
    if (!xBench->mLevel->IsReady()) {
        pState.SkipWithError("the level found not all of its images");
        return;
    }
    // One quad for each of the 2592 floor pieces and each sphere, plus two for the runner and the
    // shadow.
    const int tQuads = cxFloorQuads + xBench->mSpheres + 2;
    const std::vector<float> tVertices = PlainQuads(tQuads);

    double tGlobeSeconds = 0.0;
    double tPlainSeconds = 0.0;
    for (auto _ : pState) {
        const auto tStart = std::chrono::steady_clock::now();
        DisplayManager::StdOrtho();
        xBench->mLevel->Render();
        DisplayManager::CleanOrtho();
        // Waits until the driver has finished drawing, so the span holds the rendering and not
        // just the queueing of commands.
        glFinish();
        const auto tMiddle = std::chrono::steady_clock::now();
        SetBenchCanvas();
        // The array carries no texture coordinates, so texturing is off for this draw and on again
        // afterwards for the next globe frame.
        glDisable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, tVertices.data());
        // The count is in vertices, four to a quad. The pointer refers to tVertices itself, which
        // must therefore stay alive and unchanged through the loop.
        glDrawArrays(GL_QUADS, 0, tQuads * 4);
        glDisableClientState(GL_VERTEX_ARRAY);
        glEnable(GL_TEXTURE_2D);
        glFinish();
        const auto tEnd = std::chrono::steady_clock::now();
        tGlobeSeconds += std::chrono::duration<double>(tMiddle - tStart).count();
        tPlainSeconds += std::chrono::duration<double>(tEnd - tMiddle).count();
    }
    MapManager::xHasRenderedMenus = tMenusDrawn;
    const double tRuns = static_cast<double>(pState.iterations());
    pState.counters["globe_ms"] = tGlobeSeconds / tRuns * 1e3;
    pState.counters["plain_ms"] = tPlainSeconds / tRuns * 1e3;
    pState.counters["quads"] = tQuads;
    pState.counters["ratio"] = tPlainSeconds > 0.0 ? tGlobeSeconds / tPlainSeconds : 0.0;
}
// Wall time is used because waiting in glFinish need not show up as processor time.
BENCHMARK(BM_SphereGlobeFrameAgainstPlainQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_SphereRingSearchAgainstOneScan(benchmark::State& pState)
{
    BenchStateScope tState;
    VavuViduriLevel tLevel;
    FillLattice(tLevel);
    // The cell just turned red: a corner shared by four rings.
    const int tX = cxLatticeSide / 2;
    const int tY = cxLatticeSide / 2;
    TwoDimensionReal tBounds;
    // The bounds start as the single cell (32, 32). Both coordinates are even, so it is red, and
    // the blue centres of its four rings are (31, 31), (33, 31), (31, 33) and (33, 33).
    tBounds.Set(static_cast<float>(tX), static_cast<float>(tY), static_cast<float>(tX), static_cast<float>(tY));

    double tSearchSeconds = 0.0;
    double tScanSeconds = 0.0;
    int64_t tRings = 0;
    int64_t tRed = 0;
    for (auto _ : pState) {
        const auto tStart = std::chrono::steady_clock::now();
        // A fresh list for each search, so results do not pile up. It is destroyed at the end of
        // the loop body, after the last clock reading, so its teardown counts in neither span.
        BirchLinkedList tRectangles(true);
        // Directions 0, 2, 4 and 6, each with the flag true and then false, make eight searches
        // per iteration.
        for (int tDirection = 0; tDirection < 8; tDirection += 2) {
            tLevel.RunRedChecker(tX, tY, tX, tY, tDirection, true, 4, &tRectangles, tBounds);
            tLevel.RunRedChecker(tX, tY, tX, tY, tDirection, false, 4, &tRectangles, tBounds);
        }
        tRings += tRectangles.GetListSize();
        const auto tMiddle = std::chrono::steady_clock::now();
        for (int x = 0; x < cxLatticeSide; x++) {
            for (int y = 0; y < cxLatticeSide; y++) tRed += tLevel.IsPointRed(x, y);
        }
        // Keeps the sum in use, so the compiler cannot drop the 4096 reads.
        benchmark::DoNotOptimize(tRed);
        const auto tEnd = std::chrono::steady_clock::now();
        tSearchSeconds += std::chrono::duration<double>(tMiddle - tStart).count();
        tScanSeconds += std::chrono::duration<double>(tEnd - tMiddle).count();
    }
    const double tRuns = static_cast<double>(pState.iterations());
    pState.counters["search_ms"] = tSearchSeconds / tRuns * 1e3;
    pState.counters["scan_ms"] = tScanSeconds / tRuns * 1e3;
    // An average per search; as the lattice is filled just once, a change in this number points to
    // a change in the search and not in the input.
    pState.counters["rings_found"] = static_cast<double>(tRings) / tRuns;
    pState.counters["ratio"] = tScanSeconds > 0.0 ? tSearchSeconds / tScanSeconds : 0.0;
}
BENCHMARK(BM_SphereRingSearchAgainstOneScan)->Unit(benchmark::kMillisecond)->UseRealTime();
