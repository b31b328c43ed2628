// One whole adventure-level frame: a full screen of a 4-layer map with 60 actors drawn
// under 128 lights through the sample's lighting program, standing still and walking
// (camera, player and the light carried along moving a pixel a frame), against the same
// frame unlit; and with 20 enemies' view cones cut at walls against the same frame with
// cones hidden. Each set is measured in the same run; every frame ends with glFinish.
// The lighting set's CPU column is the whole process's, the driver's threads included.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/AdventureLight.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/CollisionPack.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include "support/BenchContext.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int cxColumns = 88; // a little more than one 1366 x 768 screen of 16-pixel tiles
constexpr int cxRows = 50;
constexpr int cxTileLayers = 4;
constexpr int cxActors = 60;
constexpr int cxEnemies = 20;
constexpr int cxLights = 128;

// The map: four tile layers over the whole screen and one collision layer with short
// wall stubs every eight tiles, so that cones are cut.
class BenchField : public AdventureLevel
{
public:
    BenchField()
    {
        mMapWidth = cxColumns;
        mMapHeight = cxRows;
        mCollisionDepthsTotal = 1;
        mCollisionPacks = static_cast<CollisionPack*>(malloc(sizeof(CollisionPack)));
        mCollisionPacks[0].Initialize();
        mCollisionPacks[0].mWidth = cxColumns;
        mCollisionPacks[0].mHeight = cxRows;
        mCollisionPacks[0].mClipGrid = static_cast<uint8_t**>(malloc(sizeof(uint8_t*) * cxColumns));
        for (int x = 0; x < cxColumns; x++) {
            mCollisionPacks[0].mClipGrid[x] = static_cast<uint8_t*>(malloc(cxRows));
            for (int y = 0; y < cxRows; y++) mCollisionPacks[0].mClipGrid[x][y] = (x % 8 == 5 && y % 8 < 3) ? 1 : 0;
        }
        CompileAfterParse();
        mCameraScale = 1.0f;
    }
    void AddLayer(TileLayer* pLayer) { mLayers->AddElementAsTail("Layer", pLayer, &TileLayer::DeleteThis); }
};

class Scene
{
public:
    Scene()
    {
        Global* rGlobal = Global::Shared();
        rGlobal->gWindowWidth = 1366;
        rGlobal->gWindowHeight = 768;
        mDisplay = std::make_unique<DisplayManager>();
        if (!mDisplay->GetContext()) return;
        DisplayManager::WrangleExec();
        rGlobal->gDisplayManager = mDisplay.get();
        const std::string tDir = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Shaders/";
        for (const char* tProgram : {"AdventureLevel Lighting", "AdventureLevel Light Map", "AdventureLevel Lit Layer"}) {
            std::string tFile = tProgram;
            for (size_t tSpace = tFile.find(' '); tSpace != std::string::npos; tSpace = tFile.find(' ')) tFile.erase(tSpace, 1);
            mDisplay->ShaderWorker(mDisplay->GetProgramConstructionList(), tProgram, (tDir + tFile + ".vert").c_str(),
                                   (tDir + tFile + ".frag").c_str());
            mDisplay->RegisterProgramAlias(tProgram, tProgram);
        }
        mDisplay->CompileShaders();
        mDisplay->LinkPrograms();
        DisplayManager::xViewportW = 1366;
        DisplayManager::xViewportH = 768;

        mLibrary = std::make_unique<DataLibrary>();
        rGlobal->gDataLibrary = mLibrary.get();
        mWhite = Solid(1, 1, 255);
        mLibrary->AddPath("Root/Images/System/System/");
        mLibrary->RegisterPointer("Root/Images/System/System/WhitePixel", mWhite.get(), &BirchBitmap::KeepThis);
        mLibrary->RegisterFont("Bench Font", new BirchFont(), "None");
        mLibrary->RegisterFontAlias("Bench Font", "Adventure Level UI");
        mSprite = Solid(16, 32, 200);
        mLibrary->AddPath("Root/Images/Bench/Sprites/");
        mLibrary->RegisterPointer("Root/Images/Bench/Sprites/Actor", mSprite.get(), &BirchBitmap::KeepThis);

        mEntities = std::make_unique<EntityManager>();
        rGlobal->gEntityManager = mEntities.get();
        mMaps = std::make_unique<MapManager>();
        rGlobal->gMapManager = mMaps.get();
        mLevel = new BenchField();
        mMaps->ReceiveLevel(mLevel);
        // The level's own tick runs out the arrival fade, which would cover the frame.
        for (int i = 0; i < 60 && mLevel->IsLevelTransitioning(); i++) mLevel->AdventureLevel::Update();
        TileLayer::cxSizePerTile = 16.0f;

        // The tileset: 8 x 8 tiles of 16 pixels with a spread of colours.
        const int tSide = 128;
        std::vector<uint8_t> tPixels(static_cast<size_t>(tSide) * tSide * 4);
        for (size_t p = 0; p < tPixels.size(); p++) tPixels[p] = static_cast<uint8_t>(p % 4 == 3 ? 255 : p * 5);
        mTileset = std::make_unique<BirchBitmap>(tPixels.data(), tSide, tSide);
        mTilesetPack.Initialize();
        mTilesetPack.mBitmap = mTileset.get();
        mTilesetPack.mTileCount = 64;
        std::vector<int16_t> tNumbers(static_cast<size_t>(cxColumns) * cxRows);
        for (int tLayer = 0; tLayer < cxTileLayers; tLayer++) {
            for (size_t i = 0; i < tNumbers.size(); i++) tNumbers[i] = static_cast<int16_t>((i * 5 + tLayer * 3) % 64);
            TileLayer* nLayer = new TileLayer();
            nLayer->ProvideTileReferences(1, &mTilesetPack);
            nLayer->ProvideTileData(cxColumns, cxRows, tNumbers.data(), false);
            nLayer->SetDepth(-0.9f + tLayer * 0.01f);
            mLevel->AddLayer(nLayer);
        }

        // Actors in rows across the screen; the first is the player, 20 others are enemies.
        bool tSpritesResolved = true;
        for (int i = 0; i < cxActors; i++) {
            const std::string tName = "Actor" + std::to_string(i);
            TilemapActor* nActor = new TilemapActor();
            nActor->SetName(tName.c_str());
            mEntities->RegisterPointer(tName.c_str(), nActor, &RootObject::DeleteThis);
            for (int tFacing = 0; tFacing < 8; tFacing++) {
                for (int f = 0; f < TilemapActor::cxFrames; f++) {
                    nActor->SetMoveImage(tFacing, f, "Root/Images/Bench/Sprites/Actor");
                    // An image the level's checked lookup refuses would leave the actors undrawn.
                    if (nActor->GetMoveImage(tFacing, f) != mSprite.get()) tSpritesResolved = false;
                }
            }
            nActor->SetPositionByPixel(40.0f + static_cast<float>(i % 12) * 110.0f, 60.0f + static_cast<float>(i / 12) * 140.0f);
            nActor->SetFacing(TilemapActor::cxFaceSouth);
            if (i == 0) mLevel->SetPlayerActorID(nActor->GetID());
            if (i > 0 && i <= cxEnemies) {
                nActor->ActivateEnemyMode(tName.c_str());
                nActor->AddCombatEnemy("Slime");
                nActor->SetFacing(i % 8);
            }
        }
        for (int i = 0; i < cxLights; i++) {
            AdventureLight* nLight = new AdventureLight();
            const std::string tName = "Light" + std::to_string(i);
            nLight->SetName(tName.c_str());
            nLight->SetPosition(20.0f + static_cast<float>(i % 16) * 85.0f, 20.0f + static_cast<float>(i / 16) * 95.0f);
            nLight->SetRadial(900.0f);
            nLight->SetColor(1.0f, 0.9f, 0.7f, 1.0f);
            mLevel->RegisterLight(nLight);
        }
        mLevel->SetCameraLocking(true);
        SetCamera(0.0f);
        mReady = tSpritesResolved && mLevel->AreImagesComplete() && !mLevel->IsLevelTransitioning();
    }
    ~Scene()
    {
        Global* rGlobal = Global::Shared();
        MapManager::xHasRenderedMenus = mSavedRenderedMenus;
        mMaps.reset();
        rGlobal->gMapManager = nullptr;
        mEntities.reset();
        rGlobal->gEntityManager = nullptr;
        mLibrary.reset();
        rGlobal->gDataLibrary = nullptr;
        mTileset.reset();
        mSprite.reset();
        mWhite.reset();
        rGlobal->gDisplayManager = nullptr;
        mDisplay.reset();
        TilemapActor::ResetStatics();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool IsReady() const { return mReady; }
    AdventureLevel* Level() const { return mLevel; }
    // The camera's left edge in world pixels; the map is a little wider than the screen.
    void SetCamera(float pLeft)
    {
        TwoDimensionReal tCamera;
        tCamera.Set(pLeft, 0.0f, pLeft + 1366.0f, 768.0f);
        mLevel->SetCameraPosition(tCamera);
    }
    // One step of a walk back and forth over 32 pixels: the camera and the player move
    // a pixel, and the first light, carried by the player, follows it.
    void Walk()
    {
        mStep = (mStep + 1) % 64;
        const float tOffset = static_cast<float>(mStep < 32 ? mStep : 64 - mStep);
        SetCamera(tOffset);
        if (TilemapActor* rPlayer = mLevel->LocatePlayerActor()) rPlayer->SetPositionByPixel(40.0f + tOffset, 60.0f);
        mLevel->UpdateEntityLightPositions();
    }
    void Frame()
    {
        glViewport(0, 0, 1366, 768);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 1366.0, 768.0, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mLevel->Render();
        glFinish();
    }

private:
    static std::unique_ptr<BirchBitmap> Solid(int pW, int pH, uint8_t pShade)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW * pH * 4), pShade);
        for (size_t i = 3; i < tPixels.size(); i += 4) tPixels[i] = 255;
        return std::make_unique<BirchBitmap>(tPixels.data(), pW, pH);
    }

    // The window size, viewport, tile size and global record as they were before the
    // scene: put back last, after the scene's own objects are gone.
    BenchStateScope mState;
    std::unique_ptr<DisplayManager> mDisplay;
    std::unique_ptr<DataLibrary> mLibrary;
    std::unique_ptr<EntityManager> mEntities;
    std::unique_ptr<MapManager> mMaps;
    std::unique_ptr<BirchBitmap> mWhite;
    std::unique_ptr<BirchBitmap> mSprite;
    std::unique_ptr<BirchBitmap> mTileset;
    TilesetInfoPack mTilesetPack;
    BenchField* mLevel = nullptr;
    bool mReady = false;
    int mStep = 0;
    // What the scene changes beyond the state scope, put back when it goes.
    bool mSavedRenderedMenus = MapManager::xHasRenderedMenus;
};

// Arg 0: the frame unlit (the floor); arg 1: under 128 lights, standing still; arg 2:
// under 128 lights, walking.
void BM_FieldFrameLighting(benchmark::State& pState)
{
    Scene tScene;
    if (!tScene.IsReady()) {
        pState.SkipWithError("no display, or the level's or the actors' images are missing");
        return;
    }
    tScene.Level()->SetHideViewcones(true);
    const bool tWalking = pState.range(0) == 2;
    if (pState.range(0) >= 1) {
        tScene.Level()->ActivateLighting();
        tScene.Level()->AttachLightToEntity("Light0", "Actor0");
    }
    // The first frame draws what a still scene keeps; the benchmark measures the frames after.
    tScene.Frame();
    for (auto _ : pState) {
        if (tWalking) tScene.Walk();
        tScene.Frame();
    }
}
BENCHMARK(BM_FieldFrameLighting)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Arg 0: cones hidden (the floor); arg 1: twenty enemies' cones drawn.
void BM_FieldFrameViewcones(benchmark::State& pState)
{
    Scene tScene;
    if (!tScene.IsReady()) {
        pState.SkipWithError("no display, or the level's or the actors' images are missing");
        return;
    }
    tScene.Level()->SetHideViewcones(pState.range(0) == 0);
    for (auto _ : pState) tScene.Frame();
}
BENCHMARK(BM_FieldFrameViewcones)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
