// One frame of the room-graph screen (200 rooms on the player's floor, 100 actors,
// fog, an underlay, a full character pane and a full entities pane) against drawing
// as many textured quads bare as the frame draws, timed side by side in one run; the
// ratio is what the screen's own work costs over the quads. Goal: at most 3.
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "support/BenchContext.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// 20 columns by 10 rows give the 200 rooms. The home room, the spread of the actors and the
// readiness check are all worked out from these two.
constexpr int cxColumns = 20;
constexpr int cxRows = 10;
constexpr int cxActors = 100;

using GlBeginQuery = void (*)(GLenum, GLuint);
using GlEndQuery = void (*)(GLenum);
using GlGenQueries = void (*)(GLsizei, GLuint*);
using GlGetQueryObjectuiv = void (*)(GLuint, GLenum, GLuint*);

// What the three benchmarks share, built once by Setup. There is no destructor: the objects stay
// for the life of the process.
struct ScreenBench
{
    DataLibrary* mLibrary = nullptr;
    MapManager* mMaps = nullptr;
    EntityManager* mEntities = nullptr;
    // Borrowed: the level is handed to the map manager. A non-null value also tells Setup that the
    // scene has been built.
    MirefellLevel* rLevel = nullptr;
    BirchBitmap* mQuadImage = nullptr;
    // Quads one screen frame draws, as counted by the driver; the bare loop draws the same number.
    int mQuads = 0;
    bool mReady = false;

    // Points the global record at this scene's managers. Setup repeats it on later calls, since
    // the record is shared and may have been changed in between.
    void Install() const
    {
        Global::Shared()->gDataLibrary = mLibrary;
        Global::Shared()->gMapManager = mMaps;
        Global::Shared()->gEntityManager = mEntities;
    }
};

BirchBitmap* SolidImage(int pW, int pH, uint8_t pShade)
{
    // The shade fills all four channels, alpha included, so 160 gives a partly transparent grey.
    // Widening the width first keeps the product out of int arithmetic.
    std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4, pShade);
    return new BirchBitmap(tPixels.data(), pW, pH);
}

// Rooms are linked and looked up by this text, so the grid, its connections and the home room all
// have to use it. Column 3, row 7 is "Room 03-07".
std::string RoomName(int pX, int pY)
{
    char tName[32];
    snprintf(tName, sizeof(tName), "Room %02i-%02i", pX, pY);
    return tName;
}

void Image(DataLibrary* pLibrary, const std::string& pPath, int pW, int pH)
{
    // Keeps everything up to and including the last slash: "Root/Images/GUI/Map/UpArrow" adds
    // "Root/Images/GUI/Map/".
    pLibrary->AddPath(pPath.substr(0, pPath.rfind('/') + 1).c_str());
    pLibrary->RegisterPointer(pPath.c_str(), SolidImage(pW, pH, 160), BirchBitmap::DeleteThis);
}

// Renders the level once inside a GL primitives query and converts the result to quads. Returns 0
// when the query functions cannot be found, which leaves the scene marked as not ready.
int CountFrameQuads(MirefellLevel* pLevel)
{
    const auto tGen = reinterpret_cast<GlGenQueries>(SDL_GL_GetProcAddress("glGenQueries"));
    const auto tBegin = reinterpret_cast<GlBeginQuery>(SDL_GL_GetProcAddress("glBeginQuery"));
    const auto tEnd = reinterpret_cast<GlEndQuery>(SDL_GL_GetProcAddress("glEndQuery"));
    const auto tGet = reinterpret_cast<GlGetQueryObjectuiv>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    if (!tGen || !tBegin || !tEnd || !tGet) return 0;
    GLuint tQuery = 0;
    tGen(1, &tQuery);
    SetBenchCanvas();
    // Drivers count a quad as one primitive or as two triangles: one quad tells which.
    tBegin(GL_PRIMITIVES_GENERATED, tQuery);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    tEnd(GL_PRIMITIVES_GENERATED);
    GLuint tPerQuad = 0;
    // Asking for the result waits until the driver has it, so the same query can then be used
    // again for the frame.
    tGet(tQuery, GL_QUERY_RESULT, &tPerQuad);
    // Guards the division below against a count of zero.
    if (tPerQuad < 1) tPerQuad = 1;
    tBegin(GL_PRIMITIVES_GENERATED, tQuery);
    pLevel->Render();
    tEnd(GL_PRIMITIVES_GENERATED);
    GLuint tPrimitives = 0;
    tGet(tQuery, GL_QUERY_RESULT, &tPrimitives);
    // If the test quad counted as 2 and the frame as 5,000, the frame drew 2,500 quads. Other
    // primitives in the frame would be counted as well.
    return static_cast<int>(tPrimitives / tPerQuad);
}

// Returns the shared scene, building it on the first call that has a context. Callers must check
// mReady: the scene comes back unready without a display or when the count failed.
ScreenBench& Setup()
{
    static ScreenBench xBench;
    if (!EnsureBenchContext() || !EnsureBenchFreeType()) return xBench;
    // Tests the level and not mReady, so a scene that was built but is not ready is not built a
    // second time.
    if (xBench.rLevel) {
        xBench.Install();
        return xBench;
    }
    xBench.mLibrary = new DataLibrary();
    xBench.mMaps = new MapManager();
    xBench.mEntities = new EntityManager();
    // The managers go into the global record before any font, level or actor is made, so that code
    // reached while building finds them there.
    xBench.Install();
    DataLibrary* rLibrary = xBench.mLibrary;

    BirchFont* tFont = new BirchFont();
    tFont->ConstructWith(KESTREL_BENCH_FONT, 14, cxFontPrecacheNearest);
    rLibrary->RegisterFont("Bench", tFont, "None");
    // One font answers to all four names the screen asks for.
    for (const char* rAlias : { "Classic Level Main", "Classic Level Small", "Classic Level Damage", "Context Menu Main" })
        rLibrary->RegisterFontAlias("Bench", rAlias);
    for (const char* rName : { "NavBase", "North", "East", "South", "West", "Up", "Down", "Skip", "Human", "Monster", "Tube",
                               "Mirror", "Nest", "Coffin", "Glyph", "Chest", "Item", "Weapon" })
        Image(rLibrary, std::string("Root/Images/GUI/Navigation/") + rName, 8, 10);
    for (const char* rPath : { "Root/Images/GUI/EntitiesUI/ScrollBtnDn", "Root/Images/GUI/Background/MenuBG",
                               "Root/Images/GUI/General/HideConsole", "Root/Images/GUI/General/ShowConsole",
                               "Root/Images/GUI/Map/UpArrow", "Root/Images/GUI/Map/DnArrow", "Root/Images/GUI/Map/UpDnArrow" })
        Image(rLibrary, rPath, 16, 16);
    Image(rLibrary, "Root/Images/Bench/Screen/Portrait", 200, 260);
    Image(rLibrary, "Root/Images/Bench/Screen/Plan", 666, 666);

    MirefellLevel* tLevel = new MirefellLevel();
    for (int y = 0; y < cxRows; y++) {
        for (int x = 0; x < cxColumns; x++) {
            MirefellRoom* tRoom = new MirefellRoom();
            tRoom->SetName(RoomName(x, y).c_str());
            // Centres the grid on the origin: columns run from -10 to 9 and rows from -5 to 4, so
            // the home room at column 10, row 5 lies at 0, 0, 0.
            tRoom->SetPosition(x - cxColumns / 2, y - cxRows / 2, 0);
            // Rooms on the border get no link outwards; the corner at 0, 0 has only east and
            // south. A link may name a room that is not registered yet, which is why FinalizeRooms
            // waits until the whole grid is in.
            if (y > 0) tRoom->SetConnectivity(MirefellRoom::cxNorth, RoomName(x, y - 1).c_str());
            if (x < cxColumns - 1) tRoom->SetConnectivity(MirefellRoom::cxEast, RoomName(x + 1, y).c_str());
            if (y < cxRows - 1) tRoom->SetConnectivity(MirefellRoom::cxSouth, RoomName(x, y + 1).c_str());
            if (x > 0) tRoom->SetConnectivity(MirefellRoom::cxWest, RoomName(x - 1, y).c_str());
            tLevel->RegisterRoom(tRoom);
        }
    }
    tLevel->FinalizeRooms();
    xBench.mMaps->ReceiveLevel(tLevel);
    // Room for one underlay is made first, because the next call fills slot 0.
    tLevel->AllocateUnderlays(1);
    tLevel->SetUnderlay(0, 0, -183.0f, -183.0f, "Root/Images/Bench/Screen/Plan");
    tLevel->SetActivePortrait(rLibrary->GetBitmap("Root/Images/Bench/Screen/Portrait"));

    // The player in the middle with a full inventory; its room holds a dozen entries.
    const std::string tHome = RoomName(cxColumns / 2, cxRows / 2);
    Actor* tPlayer = new Actor();
    tPlayer->SetName("Player");
    tPlayer->SetTeam(1);
    tPlayer->SetPlayerControl(true);
    xBench.mEntities->RegisterPointer("Player", tPlayer, RootObject::DeleteThis);
    tPlayer->SetRoom(tLevel->GetRoom(tHome.c_str()));
    for (int i = 0; i < 12; i++) {
        InventoryItem* nItem = new InventoryItem();
        // Twelve items share eight names: numbers 8 to 11 repeat "Potion 0" to "Potion 3", so the
        // inventory includes duplicates.
        nItem->SetName(("Potion " + std::to_string(i % 8)).c_str());
        tPlayer->ReceiveItem(nItem);
    }
    // These four stones and the eight actors placed here below make the dozen entries.
    for (int i = 0; i < 4; i++) {
        InventoryItem* nItem = new InventoryItem();
        nItem->SetName(("Stone " + std::to_string(i)).c_str());
        tLevel->GetRoom(tHome.c_str())->RegisterItem(nItem);
    }
    for (int i = 0; i < cxActors; i++) {
        Actor* nActor = new Actor();
        const std::string tName = "Actor " + std::to_string(i);
        nActor->SetName(tName.c_str());
        // Alternates between 0 and 1, so half of the actors carry the flag.
        nActor->SetRenderFlag(i % 2);
        nActor->SetLocalColor(KestrelColor::MapRGBAF(1.0f, 0.5f, 0.5f, 1.0f));
        xBench.mEntities->RegisterPointer(tName.c_str(), nActor, RootObject::DeleteThis);
        // Eight stand with the player, the rest around the map.
        const int tSpot = i < 8 ? (cxRows / 2) * cxColumns + cxColumns / 2 : (i * 7) % (cxColumns * cxRows);
        nActor->SetRoom(tLevel->GetRoomBySlot(tSpot));
    }
    // Done once the player and all actors stand in their rooms, so the fog reflects the final
    // placement.
    tLevel->RebuildFogInfo();

    xBench.rLevel = tLevel;
    xBench.mQuadImage = SolidImage(32, 32, 128);
    // This also renders the level once before any timing, which keeps first-use work out of the
    // measured frames.
    xBench.mQuads = CountFrameQuads(tLevel);
    xBench.mReady = xBench.mQuads > 0 && tLevel->GetRoomCount() == cxColumns * cxRows;
    return xBench;
}

// Seconds for one full screen frame. The canvas is set before the clock starts, and glFinish falls
// inside the interval so the driver's drawing is counted.
double TimeFrame(ScreenBench& pBench)
{
    SetBenchCanvas();
    const auto tStart = std::chrono::steady_clock::now();
    pBench.rLevel->Render();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

double TimeBareQuads(ScreenBench& pBench)
{
    SetBenchCanvas();
    const auto tStart = std::chrono::steady_clock::now();
    // Uses the engine's own bitmap draw with one image, so the texture stays the same throughout.
    // The steps spread the quads over the canvas: quad 100 goes to x 3700 % 1300 = 1100 and y 5300
    // % 700 = 400.
    for (int i = 0; i < pBench.mQuads; i++)
        pBench.mQuadImage->Draw(static_cast<float>((i * 37) % 1300), static_cast<float>((i * 53) % 700));
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

} // namespace

static void BM_RoomScreenFrame(benchmark::State& pState)
{
    // Declared ahead of Setup so that it is already in place when the global record is changed.
    BenchStateScope tState;
    ScreenBench& rBench = Setup();
    if (!rBench.mReady) return pState.SkipWithError("no display or no primitives query");
    // The library's own clock gives this benchmark's time, canvas setup included; the returned
    // seconds are only kept from being optimized away.
    for (auto _ : pState) benchmark::DoNotOptimize(TimeFrame(rBench));
    pState.counters["quads"] = rBench.mQuads;
}
BENCHMARK(BM_RoomScreenFrame);

static void BM_RoomScreenBareQuads(benchmark::State& pState)
{
    BenchStateScope tState;
    ScreenBench& rBench = Setup();
    if (!rBench.mReady) return pState.SkipWithError("no display or no primitives query");
    for (auto _ : pState) benchmark::DoNotOptimize(TimeBareQuads(rBench));
    // Matches the count reported by the frame benchmark, so the two times can be compared
    // directly.
    pState.counters["quads"] = rBench.mQuads;
}
BENCHMARK(BM_RoomScreenBareQuads);

// Target: at most 3.
static void BM_RoomScreenToBareQuadsRatio(benchmark::State& pState)
{
    BenchStateScope tState;
    ScreenBench& rBench = Setup();
    if (!rBench.mReady) return pState.SkipWithError("no display or no primitives query");
    double tFrame = 0.0;
    double tBare = 0.0;
    for (auto _ : pState) {
        // The two kinds alternate within one loop, so a change in clock speed or machine load
        // falls on both sums about equally.
        for (int i = 0; i < 10; i++) {
            tBare += TimeBareQuads(rBench);
            tFrame += TimeFrame(rBench);
        }
    }
    // A ratio of totals, not a mean of ratios: 150 ms of frames over 50 ms of quads gives 3. Zero
    // stands for no measured quad time.
    pState.counters["ratio"] = tBare > 0.0 ? tFrame / tBare : 0.0;
    pState.counters["quads"] = rBench.mQuads;
}
// The fixed count makes 5 x 10 = 50 timed pairs, instead of letting the library choose how long to
// run.
BENCHMARK(BM_RoomScreenToBareQuadsRatio)->Iterations(5);
