// A full first-person frame (13 things on the ring, the character cards, a console
// of 40 lines and the radar) against the world alone (the sample map's stored world
// as RenderMapWorld draws it), each frame ended with glFinish. The counter "ratio" is
// the full frame's time over the world's (goal: 1.5).
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "firstperson/level/VisualLevel.h"
#include "firstperson/nodes/ZoneEditor.h"
#include "firstperson/nodes/ZoneNode.h"
#include "firstperson/rooms/VisualRoom.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/items/InventoryItem.h"
#include "support/BenchContext.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Measures how much a complete first-person frame costs beyond drawing its world. BenchView builds
// one level with placeholder images, a font, a single room, its occupants and console text; the
// benchmark then draws the full frame and the world alone in every iteration and sums the two
// durations separately. The view is kept in a static pointer and outlives each run's
// BenchStateScope, so Install must point Global at its managers again on every entry.
BirchBitmap* Solid(int pW, int pH, uint8_t pRed)
{
    // Every byte starts at 255 and only the first of each four is replaced, so Solid(24, 24, 200)
    // holds pixels of 200, 255, 255, 255. The cast comes before the multiplication so that the
    // size is computed in size_t, not int.
    std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4, 255);
    for (size_t i = 0; i < tPixels.size(); i += 4) tPixels[i] = pRed;
    BirchBitmap* nImage = new BirchBitmap(tPixels.data(), pW, pH);
    nImage->SetTrueSizes(pW, pH);
    return nImage;
}

// The level, its managers and its things, made once for the run.
struct BenchView
{
    DataLibrary mLibrary;
    EntityManager mEntities;
    MapManager* mMaps = new MapManager();
    CameraManager mCameras;
    ControlManager mControls;
    VisualLevel* rLevel = nullptr;
    BirchBitmap* mActorImage = nullptr;
    // Stays empty if the temporary folder cannot be made.
    std::string mNodePath;

    // Only sets pointers and creates nothing, so it can be repeated. The managers stay owned by
    // this view.
    void Install()
    {
        Global* rGlobal = Global::Shared();
        rGlobal->gDataLibrary = &mLibrary;
        rGlobal->gEntityManager = &mEntities;
        rGlobal->gMapManager = mMaps;
        rGlobal->gCameraManager = &mCameras;
        rGlobal->gControlManager = &mControls;
    }

    BenchView()
    {
        // Comes first so that the set-up below already finds these managers through Global.
        Install();
        mControls.SetupControls();
        BirchFont* nFont = new BirchFont();
        nFont->ConstructWith(KESTREL_BENCH_FONT, 16, cxFontPrecacheNearest);
        mLibrary.RegisterFont("Bench Font", nFont, "");
        for (const char* rAlias : { "Classic Level Main", "Classic Level Small", "Zone Editor Main" })
            mLibrary.RegisterFontAlias("Bench Font", rAlias);
        const char* const cxImages[] = {
            "Root/Images/GUI/3DUI/CardBorder",      "Root/Images/GUI/3DUI/SelfMenuBtn",    "Root/Images/GUI/3DUI/SystemMenuBtn",
            "Root/Images/GUI/3DUI/WeaponIcon",      "Root/Images/GUI/Navigation/Armor",    "Root/Images/GUI/3DUI/SkipTurnBtn",
            "Root/Images/GUI/3DUI/HitOverlay",      "Root/Images/GUI/3DUI/TreasureChest",  "Root/Images/GUI/3DUI/Item",
            "Root/Images/GUI/Navigation/NavBase",   "Root/Images/GUI/Navigation/North",    "Root/Images/GUI/Navigation/East",
            "Root/Images/GUI/Navigation/South",     "Root/Images/GUI/Navigation/West",     "Root/Images/GUI/Navigation/Up",
            "Root/Images/GUI/Navigation/Down",      "Root/Images/GUI/Navigation/Skip",     "Root/Images/GUI/EntitiesUI/ScrollBtnDn",
            "Root/Images/GUI/Background/MenuBG",    "Root/Images/GUI/General/HideConsole", "Root/Images/GUI/General/ShowConsole",
        };
        // Each path gets a bitmap of its own, because each registration also hands over a delete
        // function; one shared bitmap would be given to several of them.
        for (const char* rPath : cxImages) {
            mLibrary.AddPath(rPath);
            mLibrary.RegisterPointer(rPath, Solid(24, 24, 200), BirchBitmap::DeleteThis);
        }
        // One image serves all eleven actors. It is kept in this view and not registered with the
        // library.
        mActorImage = Solid(96, 160, 120);

        // One node, one room.
        char tDir[] = "/tmp/kestrel-fpbench-XXXXXX";
        // mkdtemp overwrites the X characters in place, which is why tDir is a writable array and
        // not a pointer to a literal.
        if (mkdtemp(tDir)) mNodePath = std::string(tDir) + "/Nodes.dat";
        {
            // The inner scope ends the editor's life before the level is made, so the level gets
            // the node through the saved file and not from the editor.
            ZoneEditor tEditor;
            tEditor.AddNode("A");
            tEditor.GetActiveNode()->AddFacing(90.0f, 0.0f, 0.0f);
            tEditor.SaveToFile(mNodePath.c_str());
        }
        rLevel = new VisualLevel();
        // Marks this level as the one under construction while its world, nodes and room are made.
        // It is cleared again before the map manager receives the level.
        VisualLevel::xrConstructionLevel = rLevel;
        // The sample map's stored world, as the sample draws it: the world the frame
        // is measured against.
        rLevel->ConstructWithFile(KESTREL_BIN_DIR "/Data/FirstPerson/SampleWorld.wad");
        // The path is set first because LoadGeometryNow takes none; the node file below follows
        // the same order.
        rLevel->SetGeometryPath(KESTREL_BIN_DIR "/Data/FirstPerson/SampleWorld.geo");
        rLevel->LoadGeometryNow();
        rLevel->SetSavePath(mNodePath.c_str());
        rLevel->LoadNodesNow();
        VisualRoom* nRoom = new VisualRoom();
        nRoom->SetName("Hall");
        // Refers to the node by the name saved above, so it comes after LoadNodesNow.
        nRoom->SetPositionByNode("A");
        rLevel->RegisterRoom(nRoom);
        VisualLevel::xrConstructionLevel = nullptr;
        mMaps->ReceiveLevel(rLevel);
        rLevel->Finalize();

        // The player, ten others, two stacks and a chest: thirteen things.
        for (int i = 0; i < 11; i++) {
            Actor* nActor = new Actor();
            // Index 0 becomes the player and the only controlled actor; the rest are Guard 1 to
            // Guard 10, which keeps the registered names distinct.
            const std::string tName = i == 0 ? "Player" : "Guard " + std::to_string(i);
            nActor->SetName(tName.c_str());
            nActor->SetPlayerControlled(i == 0);
            nActor->SetActiveImage(mActorImage);
            mEntities.RegisterPointer(tName.c_str(), nActor, RootObject::DeleteThis);
            // The link is made from both sides: the actor learns its room, and the room lists the
            // actor.
            nActor->SetRoom(nRoom);
            nRoom->RegisterActor(nActor);
            // These steps are taken during set-up, so they are not part of any timed frame.
            for (int k = 0; k < 15; k++) nActor->IncrementVisible();
        }
        // Three items but two distinct names, which gives the two stacks.
        for (const char* rName : { "Herb", "Herb", "Potion" }) {
            InventoryItem* nItem = new InventoryItem();
            nItem->SetName(rName);
            nItem->SetItemType(InventoryItem::cxTypeConsumable);
            nRoom->RegisterItem(nItem);
        }
        WorldContainer* nChest = new WorldContainer();
        nChest->SetName("Chest");
        nRoom->RegisterContainer(nChest);
        for (int i = 0; i < 40; i++)
            rLevel->AppendToConsole(("Line " + std::to_string(i) + " of the console, long enough to be read.").c_str(), 16.0f,
                                    KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f));
        // Runs once everything is registered, so the update and the new turn see the whole room.
        rLevel->Update();
        rLevel->HandleNewTurn();
    }
};

} // namespace

static void BM_FirstPersonFrameAgainstWorld(benchmark::State& pState)
{
    // Checked before the static view is first built, so a machine without a context skips the
    // benchmark before any level set-up starts.
    if (!EnsureBenchContext() || !EnsureBenchFreeType()) {
        pState.SkipWithError("no OpenGL context");
        return;
    }
    BenchStateScope tState;
    SetBenchCanvas();
    // The benchmark library may call this function several times while it settles on an iteration
    // count; the static pointer makes the costly set-up happen once.
    static BenchView* xView = new BenchView();
    xView->Install();
    VisualLevel* rLevel = xView->rLevel;
    if (!rLevel->IsReady()) {
        pState.SkipWithError("the level is not ready");
        return;
    }
    double tFullSeconds = 0.0;
    double tWorldSeconds = 0.0;
    for (auto _ : pState) {
        auto tStart = std::chrono::steady_clock::now();
        rLevel->Render();
        // Waits until the queued drawing is done. Without it, work left over from the full frame
        // would be charged to the world's time.
        glFinish();
        auto tMiddle = std::chrono::steady_clock::now();
        rLevel->RenderMapWorld();
        glFinish();
        auto tEnd = std::chrono::steady_clock::now();
        tFullSeconds += std::chrono::duration<double>(tMiddle - tStart).count();
        tWorldSeconds += std::chrono::duration<double>(tEnd - tMiddle).count();
    }
    const double tRuns = static_cast<double>(pState.iterations());
    // Mean per iteration in microseconds: 3 s over 1,000 iterations gives 3,000.
    pState.counters["full_us"] = tFullSeconds / tRuns * 1e6;
    pState.counters["world_us"] = tWorldSeconds / tRuns * 1e6;
    // A ratio of the summed times, so 0.6 s against 0.4 s gives 1.5. A world time of zero reports
    // 0 instead of dividing by it.
    pState.counters["ratio"] = tWorldSeconds > 0.0 ? tFullSeconds / tWorldSeconds : 0.0;
}
BENCHMARK(BM_FirstPersonFrameAgainstWorld);
