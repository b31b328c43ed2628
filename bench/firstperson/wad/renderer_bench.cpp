// The first-person renderer under llvmpipe: a frame of a 20,000-triangle stored world
// on each path against a bare glDrawArrays of the same triangles (goal: within 1.3x),
// loading its geometry cache against an fread of the file (goal: within 3x), and
// lighting 2,000 polygons with 8 lights against 1 (goal: within 8x).
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/wad/WadBenchFiles.h"
#include "firstperson/world/WorldPolygon.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "support/BenchContext.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using wadbench::QuietStderr;

// Times three things: drawing a stored world of quads, loading that world, and lighting a set of
// floor tiles. The frame and load benchmarks share one cache file, which CachePath writes from
// FillGrid's quads on first use and afterwards only names. The lighting benchmark writes a small
// map of its own to get its lights, then puts its tiles in place of the map's polygons. Each asks
// for the GL context first and keeps its setup and its checks outside the timed loop, so a path
// not taken or a short load ends as an error, not as a time.
constexpr int cxQuadsPerSide = 100;
constexpr float cxQuadSide = 10.0f;

// Puts back the renderer switches a benchmark sets.
class SwitchScope
{
public:
    // Runs on the early returns too, so a skipped benchmark leaves the static switches as it found
    // them for the next one.
    ~SwitchScope()
    {
        WADFile::xRenderWithVAOs = mVAOs;
        WADFile::xRenderTextures = mTextures;
        WADFile::xRenderLightmaps = mLightmaps;
        WADFile::xDisallowTextureAtlas = mNoAtlas;
    }

private:
    // These initializers read the switches at construction, so a scope has to be declared before
    // the first switch is changed.
    bool mVAOs = WADFile::xRenderWithVAOs;
    bool mTextures = WADFile::xRenderTextures;
    bool mLightmaps = WADFile::xRenderLightmaps;
    bool mNoAtlas = WADFile::xDisallowTextureAtlas;
};

// A grid of 100 x 100 quads, facing up as floors do, on four 16 x 16 textures.
void FillGrid(WADFile* pFile, std::vector<std::unique_ptr<BirchBitmap>>& rTextures)
{
    // Texture t is a flat grey of 60 + 40 * t, so 60, 100, 140 and 180; the inner loop then sets
    // each fourth byte, the alpha, to 255.
    for (int t = 0; t < 4; t++) {
        std::vector<uint8_t> tPixels(16 * 16 * 4, static_cast<uint8_t>(60 + 40 * t));
        for (size_t i = 3; i < tPixels.size(); i += 4) tPixels[i] = 255;
        rTextures.push_back(std::make_unique<BirchBitmap>(tPixels.data(), 16, 16));
    }
    for (int y = 0; y < cxQuadsPerSide; y++) {
        for (int x = 0; x < cxQuadsPerSide; x++) {
            WorldPolygon* nPolygon = new WorldPolygon();
            nPolygon->Initialize();
            nPolygon->Allocate(4);
            const float tX = x * cxQuadSide, tY = y * cxQuadSide;
            // The corners run clockwise seen from above: (0,0), (0,10), (10,10), (10,0) for the
            // first quad. The bare draw's culling depends on this order.
            nPolygon->SetPoint(0, tX, tY, 0.0f);
            nPolygon->SetPoint(1, tX, tY + cxQuadSide, 0.0f);
            nPolygon->SetPoint(2, tX + cxQuadSide, tY + cxQuadSide, 0.0f);
            nPolygon->SetPoint(3, tX + cxQuadSide, tY, 0.0f);
            const float tCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int c = 0; c < 4; c++) nPolygon->SetTexCoord(c, tCoords[c][0], tCoords[c][1]);
            // Neighbours along x and y get different textures. The polygon takes a plain pointer
            // while the caller's vector owns the bitmaps, so the vector has to last until the
            // world is saved.
            nPolygon->rTexture = rTextures[(x + y) % 4].get();
            pFile->GetWorldPolygons()->AddElementAsTail("X", nPolygon, WorldPolygon::DeleteThis);
        }
    }
}

// The stored world, written once for the run.
const std::string& CachePath()
{
    // Empty means not written yet. A failed attempt leaves it empty, so callers test for that, and
    // the next call tries again.
    static std::string sPath;
    if (!sPath.empty()) return sPath;
    char tTemplate[] = "/tmp/kestrel_renderer_bench_XXXXXX";
    // mkstemp creates the file and puts the final name into tTemplate. The descriptor is closed at
    // once because SaveToFile is given the name.
    const int tFd = mkstemp(tTemplate);
    if (tFd < 0) return sPath;
    close(tFd);
    WADFile tWorld;
    tWorld.Clear(false);
    std::vector<std::unique_ptr<BirchBitmap>> tTextures;
    FillGrid(&tWorld, tTextures);
    QuietStderr tQuiet;
    if (tWorld.SaveToFile(tTemplate)) sPath = tTemplate;
    return sPath;
}

// Looking straight down on the whole grid.
void SetGridProjection()
{
    glViewport(0, 0, cxBenchWindowW, cxBenchWindowH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float tSide = cxQuadsPerSide * cxQuadSide;
    // 100 quads of 10 units make a view of 1000 x 1000, so the grid fills the viewport exactly;
    // its plane at z = 0 lies inside the depth range of -10 to 10.
    glOrtho(0.0, tSide, 0.0, tSide, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
}

} // namespace

// One frame of the stored world: arg 0 the vertex-buffer path, 1 the compiled display
// list, 2 a bare glDrawArrays of the same triangles from one buffer.
static void BM_WADWorldFrame(benchmark::State& pState)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no display");
        return;
    }
    BenchStateScope tScope;
    SwitchScope tSwitches;
    DisplayManager::WrangleExec();
    const std::string& rPath = CachePath();
    if (rPath.empty()) {
        pState.SkipWithError("cannot write the cache");
        return;
    }
    const int tPath = static_cast<int>(pState.range(0));
    // Set before the world is loaded, so that loading and drawing see the same values. The atlas
    // stays allowed on each path because the bare draw binds it too.
    WADFile::xRenderWithVAOs = tPath == 0;
    WADFile::xRenderTextures = true;
    WADFile::xRenderLightmaps = tPath == 0;
    WADFile::xDisallowTextureAtlas = false;
    WADFile tWorld;
    tWorld.Clear(false);
    {
        QuietStderr tQuiet;
        tWorld.LoadFromFile(rPath.c_str());
    }
    // Counted from the polygons themselves: 10,000 quads at two triangles each give 20,000. The
    // count sizes the bare draw's block and its vertex count.
    int tTriangles = 0;
    for (BirchLinkedListEntry* rEntry = tWorld.GetWorldPolygons()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        tTriangles += static_cast<WorldPolygon*>(rEntry->rData)->GetTriangleCount();

    // The bare draw: the same vertex records, one buffer, one call.
    GLuint tBuffer = 0;
    if (tPath == 2) {
        std::vector<float> tBlock(static_cast<size_t>(tTriangles) * 3 * WorldPolygon::cxFloatsPerVertex);
        int tCursor = 0;
        // Each call writes from the cursor and returns where the next polygon starts, which packs
        // the records without gaps. The buffer stays bound after the upload, as the pointer calls
        // in the timed loop need.
        for (BirchLinkedListEntry* rEntry = tWorld.GetWorldPolygons()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
            tCursor = static_cast<WorldPolygon*>(rEntry->rData)->PopulateTriangleData(tCursor, tBlock.data());
        bglGenBuffers(1, &tBuffer);
        bglBindBuffer(GL_ARRAY_BUFFER, tBuffer);
        bglBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tBlock.size() * sizeof(float)), tBlock.data(), GL_STATIC_DRAW);
    }
    SetGridProjection();
    for (auto _ : pState) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (tPath == 2) {
            // The quads are clockwise from above, which GL's default winding takes as back faces.
            // Culling front faces therefore keeps them; culling back faces would leave an empty
            // frame and a meaningless time.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            // One bind has to serve the whole call, since the texture cannot change inside a
            // single glDrawArrays.
            tWorld.GetTextureAtlas()->Bind();
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            // With a buffer bound, the last arguments are byte offsets, not addresses: the
            // position is at 0 and the texture coordinate at 12, after three 4-byte floats. The
            // stride of 32 bytes is eight floats and has to agree with cxFloatsPerVertex.
            glVertexPointer(3, GL_FLOAT, 32, reinterpret_cast<const void*>(0));
            glTexCoordPointer(3, GL_FLOAT, 32, reinterpret_cast<const void*>(12));
            glDrawArrays(GL_TRIANGLES, 0, tTriangles * 3);
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_CULL_FACE);
        } else {
            tWorld.Render();
        }
        // Waits until the frame is really drawn; without it the loop could time little more than
        // handing over the commands.
        glFinish();
    }
    if (tBuffer) {
        bglBindBuffer(GL_ARRAY_BUFFER, 0);
        bglDeleteBuffers(1, &tBuffer);
    }
    // Without these two checks, a frame drawn some other way would be reported under the wrong
    // argument.
    if (tPath == 0 && tWorld.GetVertexArray() == 0) pState.SkipWithError("the vertex-buffer path was not taken");
    if (tPath == 1 && tWorld.GetDisplayList() == 0) pState.SkipWithError("the display-list path was not taken");
    pState.counters["triangles"] = tTriangles;
}
BENCHMARK(BM_WADWorldFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Loading the stored world (textures uploaded, atlases built) against reading its bytes.
static void BM_WADLoadCache(benchmark::State& pState)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no display");
        return;
    }
    BenchStateScope tScope;
    SwitchScope tSwitches;
    DisplayManager::WrangleExec();
    const std::string& rPath = CachePath();
    if (rPath.empty()) {
        pState.SkipWithError("cannot write the cache");
        return;
    }
    // Arg 1 times the plain read, arg 0 the full load.
    const bool tPlainRead = pState.range(0) == 1;
    WADFile tWorld;
    tWorld.Clear(false);
    std::vector<char> tBytes;
    QuietStderr tQuiet;
    for (auto _ : pState) {
        if (tPlainRead) {
            FILE* tFile = fopen(rPath.c_str(), "rb");
            if (!tFile) break;
            fseek(tFile, 0, SEEK_END);
            // The vector lives outside the loop, so after the first pass the resize finds its room
            // already there and the read dominates the time.
            tBytes.resize(static_cast<size_t>(ftell(tFile)));
            fseek(tFile, 0, SEEK_SET);
            benchmark::DoNotOptimize(fread(tBytes.data(), 1, tBytes.size(), tFile));
            fclose(tFile);
        } else {
            tWorld.LoadFromFile(rPath.c_str());
            benchmark::DoNotOptimize(tWorld.GetWorldPolygons());
        }
    }
    // The same world is loaded again on each pass, so exactly 10,000 polygons at the end also
    // rules out passes that pile up on one another.
    if (!tPlainRead && tWorld.GetWorldPolygons()->GetListSize() != cxQuadsPerSide * cxQuadsPerSide)
        pState.SkipWithError("the cache did not load whole");
}
BENCHMARK(BM_WADLoadCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Lighting 2,000 floor tiles of 8 x 8 units from n point lights above them, with shadow
// rays against the casters each light keeps.
static void BM_WADComputeLights(benchmark::State& pState)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no display");
        return;
    }
    BenchStateScope tScope;
    SwitchScope tSwitches;
    DisplayManager::WrangleExec();
    const int tLights = static_cast<int>(pState.range(0));
    // The lights come from a map's light things; the map itself is one square room.
    std::string tText = "namespace = \"zdoom\";\n";
    tText += "vertex\n{\nx = 0.0;\ny = 0.0;\n}\nvertex\n{\nx = 64.0;\ny = 0.0;\n}\nvertex\n{\nx = 64.0;\ny = 64.0;\n}\n"
             "vertex\n{\nx = 0.0;\ny = 64.0;\n}\n";
    for (int i = 0; i < 4; i++) {
        tText += "linedef\n{\nv1 = " + std::to_string(i) + ";\nv2 = " + std::to_string((i + 1) % 4) + ";\nsidefront = " +
                 std::to_string(i) + ";\n}\nsidedef\n{\nsector = 0;\n}\n";
    }
    tText += "sector\n{\nheightfloor = 0;\nheightceiling = 128;\ntexturefloor = \"FLATA\";\ntextureceiling = \"FLATA\";\n}\n";
    // Lights step 40 units along x and cycle through three y values; the eighth, i = 7, is written
    // at x = 320, y = -60.
    for (int i = 0; i < tLights; i++) {
        tText += "thing\n{\nx = " + std::to_string(40 + 40 * i) + ".0;\ny = -" + std::to_string(40 + 20 * (i % 3)) +
                 ".0;\nheight = 48.0;\narg0 = 200;\ntype = 9825;\n}\n";
    }
    std::string tWad = "PWAD";
    // Writes the lowest byte first, as the WAD format wants: 300 becomes 2C 01 00 00.
    auto tU32 = [](std::string& rOut, uint32_t pValue) {
        for (int b = 0; b < 4; b++) rOut += static_cast<char>((pValue >> (8 * b)) & 0xFF);
    };
    const std::vector<std::pair<std::string, std::string>> tLumps = {
        {"F_START", ""}, {"FLATA", std::string(4096, '\x01')}, {"F_END", ""}, {"MAP01", ""}, {"TEXTMAP", tText}, {"ENDMAP", ""}};
    std::string tData, tDirectory;
    // Lump data starts after the 12-byte header: four letters, the lump count and the directory
    // offset. FLATA thus lies at 12 and TEXTMAP at 12 + 4096 = 4108. After the loop tAt is the end
    // of the data, which is where the directory goes.
    uint32_t tAt = 12;
    for (const auto& rLump : tLumps) {
        tU32(tDirectory, rLump.second.empty() ? 0 : tAt);
        tU32(tDirectory, static_cast<uint32_t>(rLump.second.size()));
        std::string tName = rLump.first;
        // Directory names are exactly eight bytes, padded with zeros; another length would shift
        // the entries after it.
        tName.resize(8, '\0');
        tDirectory += tName;
        tData += rLump.second;
        tAt += static_cast<uint32_t>(rLump.second.size());
    }
    tU32(tWad, static_cast<uint32_t>(tLumps.size()));
    tU32(tWad, tAt);
    tWad += tData + tDirectory;
    char tTemplate[] = "/tmp/kestrel_lights_bench_XXXXXX";
    const int tFd = mkstemp(tTemplate);
    if (tFd < 0 || write(tFd, tWad.data(), tWad.size()) != static_cast<ssize_t>(tWad.size())) {
        pState.SkipWithError("cannot write the map");
        return;
    }
    close(tFd);

    WADFile tWorld;
    tWorld.Clear(false);
    QuietStderr tQuiet;
    tWorld.ParseFile(tTemplate);
    // The name is removed once the file is parsed, so nothing from BeginLevel on can open it by
    // path.
    unlink(tTemplate);
    tWorld.BeginLevel(0);
    // The timing is only worth comparing if the map gave exactly the lights asked for.
    if (static_cast<int>(tWorld.GetLights().size()) != tLights) {
        pState.SkipWithError("the lights were not made");
        return;
    }
    // 2,000 tiles in rows along x, with a raised plate over a tenth of them to cast shadows.
    tWorld.GetWorldPolygons()->ClearList();
    for (int i = 0; i < 2000; i++) {
        WorldPolygon* nPolygon = new WorldPolygon();
        nPolygon->Initialize();
        nPolygon->Allocate(4);
        // 50 tiles to a row and 40 rows cover x from 0 to 400 and y from 0 down to -320. Tile 123
        // is column 23 of row 2, at x = 184, y = -16.
        const float tX = (i % 50) * 8.0f, tY = -(i / 50) * 8.0f;
        // 200 tiles are raised to 24. As 50 is a multiple of 10, they line up in columns 0, 10,
        // 20, 30 and 40 of each row.
        const float tZ = i % 10 == 0 ? 24.0f : 0.0f;
        nPolygon->SetPoint(0, tX, tY, tZ);
        nPolygon->SetPoint(1, tX, tY - 8.0f, tZ);
        nPolygon->SetPoint(2, tX + 8.0f, tY - 8.0f, tZ);
        nPolygon->SetPoint(3, tX + 8.0f, tY, tZ);
        // The normal depends on the points, so it is computed after all four are set.
        nPolygon->ComputeNormal();
        tWorld.GetWorldPolygons()->AddElementAsTail("X", nPolygon, WorldPolygon::DeleteThis);
    }
    for (auto _ : pState) {
        tWorld.ComputeLights();
        benchmark::DoNotOptimize(tWorld.GetWorldPolygons());
    }
    pState.counters["lights"] = tLights;
}
BENCHMARK(BM_WADComputeLights)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
