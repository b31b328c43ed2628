// Tile maps, each against a floor measured in the same run: parsing a 256 x 256 map of
// 8 layers against a plain read of the same lump bytes, and drawing one full 1366 x 768
// screen of a 4-layer map of 16 x 16 tiles against a bare loop of the same textured quads.
#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/files/VirtualFile.h"
#include "core/lumps/BirchLumpManager.h"
#include "present/images/BirchBitmap.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TiledLevel.h"
#include "world/tilemaps/TilesetInfoPack.h"
#include "support/BenchContext.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds two kinds of test data and times the engine's tile map code on them beside a bare floor
// for each. The parse pair shares one scratch archive, made on first use by Archive(): one
// benchmark builds a TiledLevel from it, the other only seeks the lumps and reads their bytes. The
// drawing pair builds a ScreenScene each, one calling RenderRange and the other emitting the quads
// by hand. Both halves of a pair report the same item count per iteration, so their rates compare
// directly, and setup stays outside the timed loops.
constexpr int cxMapSide = 256;
constexpr int cxMapLayers = 8;
constexpr int cxTilesetColumns = 8; // an 8 x 8 tileset of 16-pixel tiles
constexpr int cxTilesetTiles = cxTilesetColumns * cxTilesetColumns;
constexpr int cxScreenLayers = 4;

// Writes a tag as a field of exactly cxTagLen bytes, padded with zeros, whatever the length of the
// word. The word must not be longer than cxTagLen, because memcpy copies all of its characters
// into the fixed array.
void AppendTag(BirchAutoBuffer& pBuffer, const char* pTag)
{
    char tTag[BirchLumpManager::cxTagLen] = {};
    memcpy(tTag, pTag, strlen(pTag));
    pBuffer.AppendVoidData(tTag, BirchLumpManager::cxTagLen);
}

// Hands the finished bytes over to a new lump and registers it. The buffers passed in are locals
// of the fill callback, so the lump has to take the data itself to outlive them.
void Register(BirchLumpManager& pManager, const char* pName, BirchAutoBuffer& pBuffer)
{
    RootLump* tLump = BirchLumpManager::CreateLump(pName);
    // The length is taken while the buffer still holds its data; after LiberateData the cursor
    // need no longer describe these bytes.
    tLump->mLength = pBuffer.GetCursor();
    tLump->mData = pBuffer.LiberateData();
    tLump->mOwnsData = true;
    pManager.RegisterLump(tLump);
}

// A 256 x 256 map of 8 layers over one tileset, written with the engine's writer; the
// last layer is a collision layer and every layer carries a flip block.
class MapArchive
{
public:
    // The lumps are written in one callback: map info, tileset image, then one lump per layer. The
    // order and width of the appended fields are the format the parser reads, so a field changed
    // here must match what TiledLevel expects.
    MapArchive()
        : mScratch("MapData.blf")
    {
        mScratch.Fill([&](BirchLumpManager& pManager) {

            BirchAutoBuffer tInfo;
            tInfo.Set8BitsForStringLengths(true);
            AppendTag(tInfo, "MAPINFO");
            tInfo.AppendUInt8(4);
            tInfo.AppendUInt16(1);
            // The same name follows the bar in the image lump's name, "Tileset|Bench", and has to
            // change together with it.
            tInfo.AppendStringWithLen("Bench");
            tInfo.AppendUInt16(1);
            tInfo.AppendUInt16(cxTilesetTiles);
            Register(pManager, "AMapInfo", tInfo);

            BirchAutoBuffer tImage;
            const int tSide = cxTilesetColumns * 16;
            AppendTag(tImage, "IMAGE");
            tImage.AppendUInt8(1);
            // For the 8-column tileset tSide is 8 * 16 = 128, so the fields are 128, 128, 0, 0,
            // 128, 128 and 65536, the last being the byte count of the 128 x 128 pixels at 4 bytes
            // each that follow.
            for (int32_t tValue : {tSide, tSide, 0, 0, tSide, tSide, tSide * tSide * 4}) tImage.AppendInt32(tValue);
            std::vector<uint8_t> tPixels(static_cast<size_t>(tSide) * tSide * 4);
            for (size_t p = 0; p < tPixels.size(); p++) tPixels[p] = static_cast<uint8_t>(p * 7);
            tImage.AppendVoidData(tPixels.data(), static_cast<uint32_t>(tPixels.size()));
            tImage.AppendUInt8(0);
            Register(pManager, "Tileset|Bench", tImage);

            for (int tLayer = 0; tLayer < cxMapLayers; tLayer++) {
                BirchAutoBuffer tBody;
                tBody.Set8BitsForStringLengths(true);
                AppendTag(tBody, "LAYERDATA1");
                tBody.AppendStringWithLen("Tile");
                char tName[32];
                // One name serves as the layer's own name, as its lump name and as the key the
                // plain read seeks by, from "Layer 00" to "Layer 07".
                snprintf(tName, sizeof(tName), "Layer %02i", tLayer);
                tBody.AppendStringWithLen(tName);
                const bool tCollision = tLayer == cxMapLayers - 1;
                tBody.AppendInt16(1);
                tBody.AppendStringWithLen(tCollision ? "Collision" : "Depth");
                tBody.AppendStringWithLen(tCollision ? "" : "-0.5");
                tBody.AppendInt16(0);
                tBody.AppendInt16(0);
                tBody.AppendInt16(cxMapSide);
                tBody.AppendInt16(cxMapSide);
                // The numbers run from -8 to 63: the remainder by 72 gives 0 to 71, then 8 is
                // taken off. In layer 0, cell 0 gives -8 and cell 2 gives 14 - 8 = 6. The top
                // value, 63, is the last of the 64 tiles.
                for (int i = 0; i < cxMapSide * cxMapSide; i++) tBody.AppendInt16(static_cast<int16_t>((i * 7 + tLayer) % (cxTilesetTiles + 8) - 8));
                // The flip block has one value per cell, in the same order as the tile numbers,
                // and goes through all eight values from 0 to 7.
                for (int i = 0; i < cxMapSide * cxMapSide; i++) tBody.AppendInt16(static_cast<int16_t>(i % 8));
                Register(pManager, tName, tBody);
                mLayerNames.push_back(tName);
            }
        });
    }
    const std::string& Path() const { return mScratch.Path(); }
    const std::vector<std::string>& LayerNames() const { return mLayerNames; }

private:
    BenchScratchArchive mScratch;
    std::vector<std::string> mLayerNames;
};

// A function-local static is built on the first call and kept until the program ends, so both
// parse benchmarks work on the same archive. Each calls this before its loop, which keeps the
// building out of the timing.
MapArchive& Archive()
{
    static MapArchive xArchive;
    return xArchive;
}

void BM_ParseMap256x256x8Layers(benchmark::State& pState)
{
    // Checked before the archive is touched, so a run without a display reports a skipped
    // benchmark instead of a time.
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no OpenGL context (run under Xvfb)");
        return;
    }
    BirchLumpManager tManager;
    tManager.Open(Archive().Path().c_str());
    if (!tManager.IsFileOpen()) {
        pState.SkipWithError("no map archive");
        return;
    }
    for (auto _ : pState) {
        TiledLevel* tLevel = new TiledLevel();
        tLevel->ParseFile(&tManager);
        pState.PauseTiming();
        // Read before the level is deleted, as the layer list is reached through it. A parse that
        // lost layers would look fast, so a count other than 8 ends the benchmark with an error.
        const bool tParsed = tLevel->GetLayers()->GetListSize() == cxMapLayers;
        // Tearing the level down happens while the clock is stopped; only construction and
        // ParseFile are measured.
        delete tLevel;
        // Timing stays paused: a skipped benchmark may not touch it again.
        if (!tParsed) {
            pState.SkipWithError("the map did not parse");
            return;
        }
        pState.ResumeTiming();
    }
    // An iteration counts 256 * 256 * 8 = 524288 tiles.
    pState.SetItemsProcessed(pState.iterations() * cxMapSide * cxMapSide * cxMapLayers);
}
BENCHMARK(BM_ParseMap256x256x8Layers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same lumps found and their bytes read into memory, nothing more.
void BM_PlainReadOfTheSameLumps(benchmark::State& pState)
{
    BirchLumpManager tManager;
    tManager.Open(Archive().Path().c_str());
    if (!tManager.IsFileOpen()) {
        pState.SkipWithError("no map archive");
        return;
    }
    // Kept outside the loop so that its storage is reused: resizing a vector to a smaller length
    // does not give capacity back, and later passes need no new allocation.
    std::vector<uint8_t> tBytes;
    for (auto _ : pState) {
        size_t tTotal = 0;
        for (const char* tName : {"AMapInfo", "Tileset|Bench"}) {
            tManager.StandardSeek(tName, "");
            const size_t tLength = static_cast<size_t>(tManager.GetBytesLeftInLump());
            tBytes.resize(tLength);
            tManager.GetVirtualFile()->Read(tBytes.data(), 1, tLength);
            tTotal += tLength;
        }
        for (const std::string& tName : Archive().LayerNames()) {
            tManager.StandardSeek(tName.c_str(), "LAYERDATA");
            const size_t tLength = static_cast<size_t>(tManager.GetBytesLeftInLump());
            tBytes.resize(tLength);
            tManager.GetVirtualFile()->Read(tBytes.data(), 1, tLength);
            tTotal += tLength;
        }
        // Makes the bytes and the total count as used, so the compiler cannot drop the work that
        // produces them.
        benchmark::DoNotOptimize(tBytes.data());
        benchmark::DoNotOptimize(tTotal);
    }
    // Counted in tiles although only bytes are read, to give the same unit as the parse benchmark.
    pState.SetItemsProcessed(pState.iterations() * cxMapSide * cxMapSide * cxMapLayers);
}
BENCHMARK(BM_PlainReadOfTheSameLumps)->Unit(benchmark::kMillisecond)->UseRealTime();

// Four layers covering the screen, cut from one padded 8 x 8 tileset.
struct ScreenScene
{
    // Rounded up so that the last column covers the right edge: (1366 + 15) / 16 = 86 columns,
    // 1376 pixels wide. The height needs no rounding, as 768 / 16 is exactly 48.
    static constexpr int cxColumns = (cxBenchWindowW + 15) / 16;
    static constexpr int cxRows = cxBenchWindowH / 16;
    std::unique_ptr<BirchBitmap> mTileset;
    TilesetInfoPack mPack;
    std::vector<std::unique_ptr<TileLayer>> mLayers;

    // Needs a current OpenGL context, because it ends by asking for the tileset's texture handle;
    // a handle of 0 is reported as failure.
    bool Build()
    {
        // Each 16-pixel tile takes 18 pixels here, leaving 2 for its padding, so the sheet is 8 *
        // 18 = 144 pixels a side.
        const int tSide = cxTilesetColumns * 18;
        std::vector<uint8_t> tPixels(static_cast<size_t>(tSide) * tSide * 4);
        for (size_t p = 0; p < tPixels.size(); p++) tPixels[p] = static_cast<uint8_t>(p * 5);
        mTileset = std::make_unique<BirchBitmap>(tPixels.data(), tSide, tSide);
        mPack.Initialize();
        // The pack only borrows the bitmap. mTileset is declared before the pack and the layers,
        // so it is destroyed after them.
        mPack.mBitmap = mTileset.get();
        mPack.mTileCount = cxTilesetTiles;
        std::vector<int16_t> tNumbers(static_cast<size_t>(cxColumns) * cxRows);
        std::vector<int16_t> tFlips(tNumbers.size());
        for (int tLayer = 0; tLayer < cxScreenLayers; tLayer++) {
            for (size_t i = 0; i < tNumbers.size(); i++) {
                // Steps of 5 reach all 64 tiles, since 5 and 64 share no factor; the layer's
                // offset of 3 keeps stacked layers from showing the same tile in a cell.
                tNumbers[i] = static_cast<int16_t>((i * 5 + tLayer * 3) % cxTilesetTiles);
                tFlips[i] = static_cast<int16_t>((i + tLayer) % 8);
            }
            mLayers.emplace_back(new TileLayer());
            mLayers.back()->ProvideTileReferences(1, &mPack);
            mLayers.back()->ProvideTileData(cxColumns, cxRows, tNumbers.data(), false);
            mLayers.back()->ProvideFlipData(cxColumns, cxRows, tFlips.data());
            // The four layers lie at -0.5, -0.49, -0.48 and -0.47, so no two share a depth.
            mLayers.back()->SetDepth(-0.5f + tLayer * 0.01f);
        }
        return mTileset->GetGLTextureHandle() != 0;
    }
};

void BM_TileLayersOneScreen4Layers(benchmark::State& pState)
{
    ScreenScene tScene;
    // The order matters: || stops at the first failure, so Build runs only once the context
    // exists.
    if (!EnsureBenchContext() || !tScene.Build()) {
        pState.SkipWithError("no OpenGL context or tileset");
        return;
    }
    SetBenchCanvas();
    for (auto _ : pState) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (auto& rLayer : tScene.mLayers) rLayer->RenderRange(0, 0, ScreenScene::cxColumns, ScreenScene::cxRows);
        // Waits until the drawing is complete. Without it the loop could time little more than the
        // queuing of commands.
        glFinish();
    }
    pState.SetItemsProcessed(pState.iterations() * ScreenScene::cxColumns * ScreenScene::cxRows * cxScreenLayers);
}
BENCHMARK(BM_TileLayersOneScreen4Layers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same quads with the same texture corners, emitted in a bare loop.
void BM_BareTileQuadsOneScreen4Layers(benchmark::State& pState)
{
    ScreenScene tScene;
    if (!EnsureBenchContext() || !tScene.Build()) {
        pState.SkipWithError("no OpenGL context or tileset");
        return;
    }
    SetBenchCanvas();
    // The rectangles as drawn, worked out before the loop.
    std::vector<std::vector<TileQuadCoords>> tCoords;
    for (auto& rLayer : tScene.mLayers) {
        tCoords.emplace_back();
        for (int y = 0; y < ScreenScene::cxRows; y++) {
            // Filled row by row, so cell (x, y) lies at y * 86 + x; (3, 2) is entry 175. The
            // drawing loop counts i in the same order and relies on it.
            for (int x = 0; x < ScreenScene::cxColumns; x++) tCoords.back().push_back(rLayer->ComputeQuadCoords(*rLayer->GetTile(x, y), 0, false, false));
        }
    }
    for (auto _ : pState) {
        glClear(GL_COLOR_BUFFER_BIT);
        // One bind per frame is enough, as all four layers are cut from the same tileset.
        tScene.mTileset->Bind();
        for (size_t tLayer = 0; tLayer < tCoords.size(); tLayer++) {
            const float tZ = tScene.mLayers[tLayer]->GetDepth();
            glBegin(GL_QUADS);
            size_t i = 0;
            for (int y = 0; y < ScreenScene::cxRows; y++) {
                for (int x = 0; x < ScreenScene::cxColumns; x++, i++) {
                    const TileQuadCoords& c = tCoords[tLayer][i];
                    const float tX = x * 16.0f, tY = y * 16.0f;
                    // A swapped diagonal exchanges the texture corners of the top left and bottom
                    // right vertices and leaves the other two alone, which mirrors the tile across
                    // the line through those two.
                    if (c.mSwapDiagonal) glTexCoord2f(c.mRgt, c.mBot); else glTexCoord2f(c.mLft, c.mTop);
                    glVertex3f(tX, tY, tZ);
                    glTexCoord2f(c.mRgt, c.mTop);
                    glVertex3f(tX + 16.0f, tY, tZ);
                    if (c.mSwapDiagonal) glTexCoord2f(c.mLft, c.mTop); else glTexCoord2f(c.mRgt, c.mBot);
                    glVertex3f(tX + 16.0f, tY + 16.0f, tZ);
                    glTexCoord2f(c.mLft, c.mBot);
                    glVertex3f(tX, tY + 16.0f, tZ);
                }
            }
            glEnd();
        }
        glFinish();
    }
    // 86 * 48 * 4 = 16512 quads per frame, the same count as for the layers' own drawing.
    pState.SetItemsProcessed(pState.iterations() * ScreenScene::cxColumns * ScreenScene::cxRows * cxScreenLayers);
}
BENCHMARK(BM_BareTileQuadsOneScreen4Layers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
