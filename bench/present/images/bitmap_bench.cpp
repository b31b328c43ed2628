// The first figures of the draw path, each against a floor measured in the same run:
// decoding and uploading 1,000 64 x 64 sprites from one archive against plain
// glTexImage2D uploads of the same pixels, and drawing 10,000 sprites from one
// atlas in one frame against a bare loop of the same textured quads.
#include "core/lumps/BirchLumpManager.h"
#include "present/images/BirchBitmap.h"
#include "support/BenchContext.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int cxSprites = 1000;
constexpr int cxSpriteSide = 64;
constexpr int cxDrawn = 10000;

// Pixels of sprite i: a pattern that differs between sprites.
std::vector<uint8_t> SpritePixels(int pIndex)
{
    // 64 x 64 pixels of four bytes make 16,384 bytes, the same count that goes into the lump
    // header below.
    std::vector<uint8_t> tPixels(cxSpriteSide * cxSpriteSide * 4);
    // The cast keeps the low eight bits, so values wrap at 256. Sprite 0 starts 0, 7, 14 and
    // sprite 1 starts 13, 20, 27.
    for (size_t p = 0; p < tPixels.size(); p++) tPixels[p] = static_cast<uint8_t>(p * 7 + pIndex * 13);
    return tPixels;
}

// Writer and reader both take their names from here, so an archive lookup matches what was stored.
// Index 7 gives "Sprite0007".
std::string SpriteName(int pIndex)
{
    char tName[32];
    snprintf(tName, sizeof(tName), "Sprite%04d", pIndex);
    return tName;
}

// Appends the value low byte first whatever the host's byte order: 16384 (0x4000) becomes 00 40 00
// 00. Going through uint32_t keeps the shift well defined for a negative value.
void PutI32(std::vector<uint8_t>& pOut, int32_t pValue)
{
    for (int i = 0; i < 4; i++) pOut.push_back(static_cast<uint8_t>(static_cast<uint32_t>(pValue) >> (8 * i)));
}

// An archive of 1,000 raw 64 x 64 IMAGE lumps, written with the engine's writer.
class SpriteArchive
{
public:
    SpriteArchive()
        : mScratch("sprites.blf")
    {
        mScratch.Fill([&](BirchLumpManager& pManager) {
            for (int i = 0; i < cxSprites; i++) {
                // The type name sits in a ten-byte field, so "IMAGE" is followed by five zero
                // bytes.
                std::vector<uint8_t> tBody(10, 0);
                memcpy(tBody.data(), "IMAGE", 5);
                tBody.push_back(1);
                // Seven 32-bit values follow, the last being the pixel byte count. With the name
                // field, the two single bytes and the pixels, a body is 10 + 1 + 28 + 16384 + 1 =
                // 16,424 bytes. The reader depends on this order.
                for (int32_t tValue : {cxSpriteSide, cxSpriteSide, 0, 0, cxSpriteSide, cxSpriteSide, cxSpriteSide * cxSpriteSide * 4}) {
                    PutI32(tBody, tValue);
                }
                const std::vector<uint8_t> tPixels = SpritePixels(i);
                tBody.insert(tBody.end(), tPixels.begin(), tPixels.end());
                tBody.push_back(0);
                // The lump is created only once the body is complete, because its size is fixed
                // here and the copy below fills exactly that many bytes.
                RootLump* tLump = BirchLumpManager::CreateLump(SpriteName(i).c_str(), "IMAGE", static_cast<uint32_t>(tBody.size()));
                memcpy(tLump->mData, tBody.data(), tBody.size());
                pManager.RegisterLump(tLump);
            }
        });
    }
    const std::string& Path() const { return mScratch.Path(); }

private:
    BenchScratchArchive mScratch;
};

// The archive is written on the first call and kept until the program exits. The benchmark calls
// this before its loop, so writing the sprites is not timed.
SpriteArchive& Archive()
{
    static SpriteArchive xArchive;
    return xArchive;
}

void BM_ArchiveSpritesDecodedAndUploaded(benchmark::State& pState)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no OpenGL context (run under Xvfb)");
        return;
    }
    BirchLumpManager tManager;
    tManager.Open(Archive().Path().c_str());
    if (!tManager.IsFileOpen()) {
        pState.SkipWithError("no sprite archive");
        return;
    }
    std::vector<std::string> tNames;
    // The names are formatted ahead so that the timed loop holds only the lookups, decoding and
    // uploads.
    for (int i = 0; i < cxSprites; i++) tNames.push_back(SpriteName(i));
    std::vector<BirchBitmap*> tBitmaps(cxSprites, nullptr);
    for (auto _ : pState) {
        for (int i = 0; i < cxSprites; i++) tBitmaps[i] = tManager.GetImage(tNames[i].c_str());
        // Waits for the uploads to finish, so that the driver's share is counted before the clock
        // is paused.
        glFinish();
        pState.PauseTiming();
        std::string tMissing;
        for (int i = 0; i < cxSprites; i++) {
            // Only the first missing name is kept for the error message. Deleting a null pointer
            // is harmless, so the loop still frees the sprites that did load.
            if (!tBitmaps[i] && tMissing.empty()) tMissing = tNames[i];
            delete tBitmaps[i];
            tBitmaps[i] = nullptr;
        }
        // The deletions are finished while the clock is stopped, or their cost would run into the
        // next iteration.
        glFinish();
        // Timing stays paused: a skipped benchmark may not touch it again.
        if (!tMissing.empty()) {
            pState.SkipWithError(("the sprite " + tMissing + " did not load").c_str());
            return;
        }
        pState.ResumeTiming();
    }
    pState.SetItemsProcessed(pState.iterations() * cxSprites);
}
// Wall time is used because waiting in glFinish, or work on a driver thread, need not show up as
// CPU time of this thread.
BENCHMARK(BM_ArchiveSpritesDecodedAndUploaded)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same pixels, already in memory, through plain glTexImage2D.
void BM_PlainTexImageSameSprites(benchmark::State& pState)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no OpenGL context (run under Xvfb)");
        return;
    }
    std::vector<std::vector<uint8_t>> tPixels;
    // All pixels are generated before the loop, leaving only texture creation and upload to be
    // timed.
    for (int i = 0; i < cxSprites; i++) tPixels.push_back(SpritePixels(i));
    std::vector<GLuint> tTextures(cxSprites, 0);
    for (auto _ : pState) {
        for (int i = 0; i < cxSprites; i++) {
            glGenTextures(1, &tTextures[i]);
            glBindTexture(GL_TEXTURE_2D, tTextures[i]);
            // The default minifying filter expects mipmaps, and only level 0 is uploaded, so a
            // filter without mipmaps is set.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, cxSpriteSide, cxSpriteSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, tPixels[i].data());
        }
        glFinish();
        pState.PauseTiming();
        // Textures are released outside the timing, so each iteration starts with none of its own
        // left over.
        glDeleteTextures(cxSprites, tTextures.data());
        glFinish();
        pState.ResumeTiming();
    }
    pState.SetItemsProcessed(pState.iterations() * cxSprites);
}
BENCHMARK(BM_PlainTexImageSameSprites)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sixteen 16 x 16 sprites packed into one atlas and drawn 10,000 times.
struct AtlasScene
{
    std::vector<std::unique_ptr<BirchBitmap>> mSprites;
    // Needs a current GL context. Returns whether the first sprite ended up with a texture; the
    // other fifteen are not checked.
    bool Build()
    {
        // These settings are static and shared by all bitmaps, so they are saved here and put back
        // below for whatever runs next.
        const bool tWasDisallowed = BirchBitmap::xDisallowAtlasing;
        const float tWasSize = BirchBitmap::xAtlasMaxSize;
        BirchBitmap::xAtlasMaxSize = 256.0f;
        std::vector<uint8_t> tPixels(16 * 16 * 4, 200);
        for (int i = 0; i < 16; i++) {
            mSprites.emplace_back(new BirchBitmap());
            // The scene keeps ownership and passes a plain pointer. All sixteen sprites get the
            // same 1,024 bytes of value 200.
            BirchBitmap::PlaceIntoAtlas(mSprites.back().get(), tPixels.data(), 16, 16, 1, static_cast<uint32_t>(tPixels.size()));
            mSprites.back()->SetSizes(16, 16);
            mSprites.back()->SetTrueSizes(16, 16);
            mSprites.back()->SetInternalFlip(true);
        }
        // The atlas has to be finished before the texture handle is read below. The pointer is
        // null when no atlas is open.
        if (BirchBitmap::xrActiveAtlas) BirchBitmap::xrActiveAtlas->FinishAtlas();
        BirchBitmap::xDisallowAtlasing = tWasDisallowed;
        BirchBitmap::xAtlasMaxSize = tWasSize;
        return mSprites.front()->GetGLTextureHandle() != 0;
    }
};

float SpriteX(int pIndex)
{
    // The result stays between 0 and the window width minus 17, so a 16-pixel sprite fits fully
    // inside. Index 9999 times 37 is well within an int.
    return static_cast<float>((pIndex * 37) % (cxBenchWindowW - 16));
}

float SpriteY(int pIndex)
{
    return static_cast<float>((pIndex * 53) % (cxBenchWindowH - 16));
}

void BM_AtlasSpritesDrawnOneFrame(benchmark::State& pState)
{
    AtlasScene tScene;
    // The order matters: Build makes textures, so it runs only after the context is known to
    // exist.
    if (!EnsureBenchContext() || !tScene.Build()) {
        pState.SkipWithError("no OpenGL context or atlas");
        return;
    }
    SetBenchCanvas();
    for (auto _ : pState) {
        glClear(GL_COLOR_BUFFER_BIT);
        // Cycling through the sixteen sprites changes the texture coordinates from one draw to the
        // next while the atlas stays the same.
        for (int i = 0; i < cxDrawn; i++) tScene.mSprites[i % 16]->Draw(SpriteX(i), SpriteY(i));
        glFinish();
    }
    pState.SetItemsProcessed(pState.iterations() * cxDrawn);
}
BENCHMARK(BM_AtlasSpritesDrawnOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same quads with the same texture coordinates, in a bare loop.
void BM_BareTexturedQuadsOneFrame(benchmark::State& pState)
{
    AtlasScene tScene;
    if (!EnsureBenchContext() || !tScene.Build()) {
        pState.SkipWithError("no OpenGL context or atlas");
        return;
    }
    SetBenchCanvas();
    // One bind serves the whole loop, which holds only while all sixteen sprites lie in the first
    // one's atlas.
    glBindTexture(GL_TEXTURE_2D, tScene.mSprites.front()->GetGLTextureHandle());
    for (auto _ : pState) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < cxDrawn; i++) {
            const BirchBitmap* rSprite = tScene.mSprites[i % 16].get();
            const float tX = SpriteX(i);
            const float tY = SpriteY(i);
            // Each quad has its own glBegin and glEnd, so nothing is batched and the floor stays a
            // per-sprite cost.
            glBegin(GL_QUADS);
            // The bottom coordinate goes with the smaller y and the top one with y + 16. Swapping
            // them would turn the image over.
            glTexCoord2f(rSprite->GetAtlasLft(), rSprite->GetAtlasBot()); glVertex2f(tX, tY);
            glTexCoord2f(rSprite->GetAtlasRgt(), rSprite->GetAtlasBot()); glVertex2f(tX + 16.0f, tY);
            glTexCoord2f(rSprite->GetAtlasRgt(), rSprite->GetAtlasTop()); glVertex2f(tX + 16.0f, tY + 16.0f);
            glTexCoord2f(rSprite->GetAtlasLft(), rSprite->GetAtlasTop()); glVertex2f(tX, tY + 16.0f);
            glEnd();
        }
        glFinish();
    }
    pState.SetItemsProcessed(pState.iterations() * cxDrawn);
}
BENCHMARK(BM_BareTexturedQuadsOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
