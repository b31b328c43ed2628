// One frame of the text level's tiled automap: 400 explored rooms on a 20 x 20 grid,
// each with the four tile layers of its floor, an animated tile, an entity indicator
// and its fog border (a fifth of them out of sight), at zoom 0.5 inside the world
// pane's mask; against the same 400 rooms as plain quads of one texture in one batch.
// Both are measured in the same run; every frame ends with glFinish.
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "textadv/level/TextLevel.h"
#include "textadv/map/TextLevZLevel.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include "support/BenchContext.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Rooms sit at cell positions x - cxSide / 2, so a side of 20 gives positions -10 to 9 on both
// axes.
constexpr int cxSide = 20;
constexpr int cxTileLayers = 4;
// An index for SetZoomIndex, not a scale factor; DrawPlainQuads reads the resulting factor back
// through GetCurrentZoom.
constexpr int cxZoomHalf = 8;

std::unique_ptr<BirchBitmap> Pattern(int pSide)
{
    std::vector<uint8_t> tPixels(static_cast<size_t>(pSide) * pSide * 4);
    // Four bytes a pixel: every fourth byte is alpha and stays 255, so the frame's alpha test
    // keeps every texel. The others are p * 7 cut to eight bits, e.g. p = 37 gives 259, stored as
    // 3.
    for (size_t p = 0; p < tPixels.size(); p++) tPixels[p] = static_cast<uint8_t>(p % 4 == 3 ? 255 : p * 7);
    return std::make_unique<BirchBitmap>(tPixels.data(), pSide, pSide);
}

// Everything one benchmark draws, built in the constructor and so outside the timing. Both
// benchmarks build the same scene, so they share the frame setup, the tileset and the cell size.
// Check IsReady before drawing: after an early return from the constructor mLevel is still null.
class Scene
{
public:
    Scene()
    {
        if (!EnsureBenchContext()) return;
        Global* rGlobal = Global::Shared();
        mLibrary = std::make_unique<DataLibrary>();
        rGlobal->gDataLibrary = mLibrary.get();
        mMaps = std::make_unique<MapManager>();
        rGlobal->gMapManager = mMaps.get();
        TileLayer::cxSizePerTile = 64.0f;

        // The skin: full-canvas masks and plain images, two unbuilt fonts.
        mLibrary->RegisterFont("Bench Font", new BirchFont(), "None");
        mLibrary->RegisterFontAlias("Bench Font", "Text Level Medium");
        mLibrary->RegisterFontAlias("Bench Font", "Text Level Large");
        std::vector<uint8_t> tOpaque(static_cast<size_t>(1366) * 768 * 4, 255);
        mMask = new BirchBitmap(tOpaque.data(), 1366, 768);
        const std::string tDialogue = "Root/Images/AdventureUI/Dialogue/HR|";
        for (const char* rName : { "TextAdventureMapParts", "TextAdventureScrollbar", "PopupBorderCard", "TextInput", "TextInputDark" }) {
            Register(tDialogue + rName, Own(Pattern(16)));
        }
        Register(tDialogue + "Mask_WorldRender", mMask);
        for (const char* rName : { "Mask_TextRender", "Mask_CharacterRender", "Mask_LocalityRender" }) {
            Register(tDialogue + rName, Own(Pattern(16)));
        }
        for (const char* rPath : { "Root/Images/Thornhouse/Combat/Bar_Heart", "Root/Images/Thornhouse/Combat/Bar_Half",
                                   "Root/Images/Thornhouse/Combat/Bar_Empty", "Root/Images/Thornhouse/Overlays/Move",
                                   "Root/Images/Thornhouse/Overlays/DoorH", "Root/Images/Thornhouse/Overlays/DoorV" }) {
            Register(rPath, Own(Pattern(16)));
        }
        for (const char* rName : { "Look", "North", "Up", "West", "Wait", "East", "Think", "South", "Down", "ZoomBar", "ZoomTick" }) {
            Register(std::string("Root/Images/TxtAdv/Navigation/") + rName, Own(Pattern(16)));
        }
        // The library owns this image; the raw pointer is kept so that DrawPlainQuads can bind it.
        // At 256 pixels a side and 32-pixel tiles it holds 8 x 8 tiles.
        mTileset = Own(Pattern(256));
        Register("Root/Images/Bench/Automap/Tiles", mTileset);

        mLevel = new TextLevel();
        mMaps->ReceiveLevel(mLevel);
        mLevel->ConstructHollowRegent();
        mLevel->SetAutomapTileset("Root/Images/Bench/Automap/Tiles", 32.0f, 32.0f);
        const float tFades[12] = { 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0 };
        mLevel->SetTilesetFadePositions(tFades);
        mLevel->SetZoomIndex(cxZoomHalf);
        // RegisterAnimationToRoom below refers to this animation by its name, so the two strings
        // have to match.
        mLevel->RegisterAnimation("Water", 6, 0, 2, 4, 0);

        // One floor whose four layers every room draws a tile of.
        mFloorTiles = Pattern(128);
        mTilesetPack.Initialize();
        mTilesetPack.mBitmap = mFloorTiles.get();
        mTilesetPack.mTileCount = 16;
        // malloc runs no constructor, so Initialize has to come before any field is set.
        TextLevZLevel* nFloor = static_cast<TextLevZLevel*>(malloc(sizeof(TextLevZLevel)));
        nFloor->Initialize();
        nFloor->mFloor = 0;
        nFloor->mTileLayers = new BirchLinkedList(true);
        // 24 x 24 = 576 numbers, four more than the room grid on each axis. The buffer is refilled
        // for each layer.
        std::vector<int16_t> tNumbers(static_cast<size_t>(cxSide + 4) * (cxSide + 4));
        for (int tLayer = 0; tLayer < cxTileLayers; tLayer++) {
            // The remainder keeps each number within the pack's 16 tiles, and the layer offset
            // gives the four layers of a cell different tiles: at i = 5 they are 15, 0, 1 and 2.
            for (size_t i = 0; i < tNumbers.size(); i++) tNumbers[i] = static_cast<int16_t>((i * 3 + tLayer) % 16);
            TileLayer* nLayer = new TileLayer();
            nLayer->ProvideTileReferences(1, &mTilesetPack);
            nLayer->ProvideTileData(cxSide + 4, cxSide + 4, tNumbers.data(), false);
            // Each layer gets a depth of its own, from -0.0010 for the first to -0.0007 for the
            // last.
            nLayer->SetDepth(-0.001f + static_cast<float>(tLayer) * 0.0001f);
            nFloor->mTileLayers->AddElementAsTail("Layer", nLayer, &TileLayer::DeleteThis);
        }
        mLevel->GetMapData().mFloors->AddElementAsTail("X", nFloor, &TextLevZLevel::DeleteThis);

        for (int y = 0; y < cxSide; y++) {
            for (int x = 0; x < cxSide; x++) {
                const float tX = static_cast<float>(x - cxSide / 2);
                const float tY = static_cast<float>(y - cxSide / 2);
                const std::string tName = "Room" + std::to_string(x) + "_" + std::to_string(y);
                // The calls that follow name the room by its position, not by tName, so they must
                // use the same tX and tY.
                mLevel->RegisterAutomapRoom(tName.c_str(), tX, tY, 0.0f);
                mLevel->SetRoomExplored(tX, tY, 0.0f, true);
                // Every fifth diagonal is out of sight, four rooms in each row and 80 in all: room
                // (2, 3) is hidden, (2, 4) is not.
                mLevel->SetRoomVisible(tX, tY, 0.0f, (x + y) % 5 != 0);
                mLevel->RegisterAnimationToRoom(tX, tY, 0.0f, "Water");
                mLevel->RegisterTilemapIndicator(tX, tY, 0.0f, "Someone", 1, 1, 1);
            }
        }
        mLevel->FinalizeWorld();
        mLevel->RecomputeFadeVisibility();
        // Past the reveal and the indicators' easing.
        for (int i = 0; i < 30; i++) mLevel->UpdateMapAnimations();
        // A blank automap would still produce a timing, but of an empty frame, so it counts as a
        // failed build.
        mReady = mLevel->IsSkinComplete() && !mLevel->IsBlankAutomap();
    }
    // The level goes first, while the manager and the library it was built with still exist, and
    // each global pointer is cleared once its object is gone. mMaps is null when the constructor
    // stopped for want of a context.
    ~Scene()
    {
        Global* rGlobal = Global::Shared();
        if (mMaps) mMaps->ReceiveLevel(nullptr);
        mMaps.reset();
        rGlobal->gMapManager = nullptr;
        mLibrary.reset();
        rGlobal->gDataLibrary = nullptr;
    }

    bool IsReady() const { return mReady; }

    void BeginFrame()
    {
        SetBenchCanvas();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Replaces the canvas's -1 to 1 depth range: with near 0 and far 1, only z from -1 to 0 is
        // visible, and z = -0.6 lands at depth 0.6.
        glOrtho(0.0, cxBenchWindowW, cxBenchWindowH, 0.0, 0.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal lets a later draw at the same depth cover an earlier one.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    void DrawAutomap()
    {
        // Puts the automap at the z that DrawPlainQuads gives its vertices; the opposite move
        // afterwards undoes it.
        glTranslatef(0.0f, 0.0f, -0.6f);
        mLevel->RenderAutomap();
        glTranslatef(0.0f, 0.0f, 0.6f);
    }
    // The same rooms, one quad each of the tileset, in one batch at the same zoom.
    void DrawPlainQuads()
    {
        const float tCell = mLevel->GetCellWidth() * mLevel->GetCurrentZoom();
        mTileset->Bind();
        glBegin(GL_QUADS);
        for (int y = 0; y < cxSide; y++) {
            for (int x = 0; x < cxSide; x++) {
                // Quads are centred on their cell: room (10, 10) has its middle at (486, 201.5),
                // and its neighbours lie one tCell away.
                const float tLft = 486.0f + static_cast<float>(x - cxSide / 2) * tCell - tCell / 2.0f;
                const float tTop = 201.5f + static_cast<float>(y - cxSide / 2) * tCell - tCell / 2.0f;
                glTexCoord2f(0.0f, 0.0f); glVertex3f(tLft, tTop, -0.6f);
                // One 32-pixel tile of the 256-pixel tileset: 32 / 256 = 0.125.
                glTexCoord2f(0.125f, 0.0f); glVertex3f(tLft + tCell, tTop, -0.6f);
                glTexCoord2f(0.125f, 0.125f); glVertex3f(tLft + tCell, tTop + tCell, -0.6f);
                glTexCoord2f(0.0f, 0.125f); glVertex3f(tLft, tTop + tCell, -0.6f);
            }
        }
        glEnd();
    }

private:
    // The library owns what is registered with it.
    static BirchBitmap* Own(std::unique_ptr<BirchBitmap> pImage) { return pImage.release(); }
    void Register(const std::string& pPath, BirchBitmap* pImage)
    {
        // The folder is everything up to and including the last slash, so
        // "Root/Images/TxtAdv/Navigation/Look" adds "Root/Images/TxtAdv/Navigation/". It is added
        // before the image is registered under the full path.
        mLibrary->AddPath(pPath.substr(0, pPath.rfind('/') + 1).c_str());
        mLibrary->RegisterPointer(pPath.c_str(), pImage, &BirchBitmap::DeleteThis);
    }

    // Must stay the first member: it is then constructed before the constructor body changes any
    // global state, and destroyed last, restoring the saved record over the pointers the
    // destructor cleared.
    BenchStateScope mState;
    std::unique_ptr<DataLibrary> mLibrary;
    std::unique_ptr<MapManager> mMaps;
    BirchBitmap* mMask = nullptr;
    BirchBitmap* mTileset = nullptr;
    // Not registered with the library, so the scene owns it. mTilesetPack holds a bare pointer to
    // it, and it outlives the level, which is dropped in the destructor's body.
    std::unique_ptr<BirchBitmap> mFloorTiles;
    TilesetInfoPack mTilesetPack{};
    TextLevel* mLevel = nullptr;
    bool mReady = false;
};

void BM_TiledAutomap400Rooms(benchmark::State& pState)
{
    Scene tScene;
    if (!tScene.IsReady()) {
        pState.SkipWithError("no OpenGL context or the scene did not build (run under Xvfb)");
        return;
    }
    for (auto _ : pState) {
        tScene.BeginFrame();
        tScene.DrawAutomap();
        // GL may queue commands and return early; waiting here charges each frame's drawing to its
        // own iteration.
        glFinish();
    }
}
// Wall-clock time, because time spent blocked in glFinish would not show up as CPU time of this
// thread.
BENCHMARK(BM_TiledAutomap400Rooms)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Plain400RoomQuads(benchmark::State& pState)
{
    Scene tScene;
    if (!tScene.IsReady()) {
        pState.SkipWithError("no OpenGL context or the scene did not build (run under Xvfb)");
        return;
    }
    for (auto _ : pState) {
        // The same clears and state as the automap's frame, so the two timings differ only in what
        // is drawn.
        tScene.BeginFrame();
        tScene.DrawPlainQuads();
        glFinish();
    }
}
BENCHMARK(BM_Plain400RoomQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
