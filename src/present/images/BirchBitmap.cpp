// Bitmaps: sizes, offsets, the texture rectangle, texture ownership and hitboxes.
#include "present/images/BirchBitmap.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>

// Creates bitmaps around OpenGL textures and decides who deletes them. A bitmap starts from an
// existing handle, a path or raw pixels, and AssignHandle later swaps its texture while releasing
// one it owned. The sizes, offset and texture rectangle set here are what the drawing code reads.
// The static atlas and tiled-upload state is shared by the whole program, so the path constructor
// and the destructor must leave it without pointers to memory another bitmap owns or has freed.
bool BirchBitmap::xForcePowerOfTwo = false;
int BirchBitmap::xMaxTextureSize = 1024;
BitmapInterruptFunc BirchBitmap::xInterruptCall = nullptr;
bool BirchBitmap::xSuppressInterrupt = false;
int BirchBitmap::xTotalBitmaps = 0;

BirchBitmap::BirchBitmap()
{
    xTotalBitmaps++;
}

BirchBitmap::BirchBitmap(uint32_t pTexture)
    : BirchBitmap()
{
    // mOwnsTexture starts as true, so the destructor deletes this texture; a caller that keeps
    // ownership has to use AssignHandle instead.
    mTextureHandle = pTexture;
    if (!pTexture) return;
    GLint tWidth = 0;
    GLint tHeight = 0;
    glBindTexture(GL_TEXTURE_2D, pTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &tHeight);
    mWidth = mTrueWidth = tWidth;
    mHeight = mTrueHeight = tHeight;
}

BirchBitmap::BirchBitmap(const char* pPath)
    : BirchBitmap()
{
    mTextureHandle = ProcessBitmap(pPath);
    if (mTextureHandle || !xThisIsMultiTexture) return;

    // The tiled upload prepared for this bitmap becomes its own.
    mIsTiled = true;
    mTilesX = xMultiTexX;
    mTilesY = xMultiTexY;
    mTileHandles = xMultiGLHandles;
    mWidth = mTrueWidth = xMultiTexSizeX;
    mHeight = mTrueHeight = xMultiTexSizeY;
    // Clearing the shared state completes the handover. Otherwise the next bitmap made from a path
    // would take the same handles and DeleteTiles would free them twice.
    xThisIsMultiTexture = false;
    xMultiGLHandles = nullptr;
    xMultiTexX = xMultiTexY = 0;
    xMultiTexSizeX = xMultiTexSizeY = 0;
}

BirchBitmap::BirchBitmap(uint8_t* pPixels, int pWidth, int pHeight)
    : BirchBitmap()
{
    const uint32_t tTexture = UploadData(pPixels, pWidth, pHeight);
    // The sizes are read back from the texture, not taken from pWidth and pHeight.
    if (tTexture) AssignHandle(tTexture, true, false);
}

uint8_t* BirchBitmap::LoadBitmap(const char*, int& rWidth, int& rHeight)
{
    rWidth = 0;
    rHeight = 0;
    return nullptr;
}

uint32_t BirchBitmap::ProcessBitmap(const char* pPath)
{
    int tWidth = 0;
    int tHeight = 0;
    uint8_t* tPixels = LoadBitmap(pPath, tWidth, tHeight);
    if (!tPixels) return 0;
    const uint32_t tTexture = UploadData(tPixels, tWidth, tHeight);
    free(tPixels);
    return tTexture;
}

BirchBitmap::~BirchBitmap()
{
    xTotalBitmaps--;
    if (mOwnsTexture && mTextureHandle) glDeleteTextures(1, &mTextureHandle);

    // An atlas still being built must not keep pointers to a bitmap that is gone:
    // a member leaves the list, and a head abandons its unfinished atlas.
    if (xrActiveAtlas == this) {
        xrActiveAtlas = nullptr;
        free(xAtlasData);
        xAtlasData = nullptr;
        xAtlasDataLen = 0;
        xAtlasStride = 1;
        xAtlasCurrentX = xAtlasCurrentY = xAtlasCurrentTallest = 0;
    } else if (xrActiveAtlas && xrActiveAtlas->mAtlasList) {
        // AddToAtlasList does not check for duplicates, so removal repeats until the list finds no
        // more.
        while (xrActiveAtlas->mAtlasList->RemoveElementP(this)) {
        }
    }
    delete mAtlasList;
    DeleteTiles();
    DropCachedQuads();
    free(mHitboxes);
}

void BirchBitmap::DeleteThis(void* pBitmap)
{
    delete static_cast<BirchBitmap*>(pBitmap);
}

void BirchBitmap::KeepThis(void*)
{
}

void BirchBitmap::DeleteTiles()
{
    if (!mTileHandles) return;
    for (int i = 0; i < mTilesX; i++) {
        if (!mTileHandles[i]) continue;
        glDeleteTextures(mTilesY, mTileHandles[i]);
        free(mTileHandles[i]);
    }
    free(mTileHandles);
    mTileHandles = nullptr;
    mIsTiled = false;
}

void BirchBitmap::SetSizes(int pWidth, int pHeight)
{
    mWidth = pWidth;
    mHeight = pHeight;
}

void BirchBitmap::SetTrueSizes(int pWidth, int pHeight)
{
    mTrueWidth = pWidth;
    mTrueHeight = pHeight;
}

void BirchBitmap::SetOffset(int pX, int pY)
{
    mXOffset = pX;
    mYOffset = pY;
}

void BirchBitmap::SetAtlasCoordinates(float pLft, float pTop, float pRgt, float pBot)
{
    mAtlasLft = pLft;
    mAtlasTop = pTop;
    mAtlasRgt = pRgt;
    mAtlasBot = pBot;
}

void BirchBitmap::FlipAtlasCoordinates()
{
    // Mirrors both edges about the middle of the texture: top 0.25 and bottom 0.5 become 0.75 and
    // 0.5. A second call restores them.
    mAtlasTop = 1.0f - mAtlasTop;
    mAtlasBot = 1.0f - mAtlasBot;
}

void BirchBitmap::MoveAtlasInBy(float pX, float pY)
{
    mAtlasLft += pX;
    mAtlasRgt -= pX;
    // This pulls the edges together only while top is the larger value, as after
    // FlipAtlasCoordinates: 0.75 and 0.5 with pY 0.01 give 0.74 and 0.51.
    mAtlasTop -= pY;
    mAtlasBot += pY;
}

void BirchBitmap::AssignHandle(uint32_t pTexture, bool pOwnsTexture, bool pKeepSizes)
{
    // The owned texture goes first, so pTexture must not be that same handle. Passing 0 therefore
    // releases an owned texture, while a borrowed handle stays in place.
    if (mOwnsTexture && mTextureHandle) {
        glDeleteTextures(1, &mTextureHandle);
        mTextureHandle = 0;
        mOwnsTexture = false;
    }
    if (pTexture == 0) return;
    mTextureHandle = pTexture;
    mOwnsTexture = pOwnsTexture;
    // Atlas users pass true here, since the texture's size is that of the whole atlas and not of
    // their image.
    if (!pKeepSizes) {
        GLint tWidth = 0;
        GLint tHeight = 0;
        glBindTexture(GL_TEXTURE_2D, mTextureHandle);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &tHeight);
        mWidth = mTrueWidth = tWidth;
        mHeight = mTrueHeight = tHeight;
    }
    DropCachedQuads();
}

void BirchBitmap::Bind() const
{
    glBindTexture(GL_TEXTURE_2D, mTextureHandle);
}

void BirchBitmap::DropCachedQuads()
{
    for (CachedQuad& rQuad : mQuads) rQuad.mBuilt = false;
}

void BirchBitmap::AllocateHitboxes(int pTotal)
{
    free(mHitboxes);
    mHitboxes = nullptr;
    // The total stays 0 until the new table exists, so the slot checks reject every index after a
    // failed allocation.
    mHitboxesTotal = 0;
    if (pTotal < 1) return;
    KEST_MEMORY_HERE();
    mHitboxes = static_cast<BirchHitbox*>(kestmemoryalloc(sizeof(BirchHitbox) * pTotal));
    if (!mHitboxes) return;
    memset(mHitboxes, 0, sizeof(BirchHitbox) * pTotal);
    mHitboxesTotal = pTotal;
}

void BirchBitmap::SetHitbox(int pSlot, int pA, int pB, int pC, int pD)
{
    if (pSlot < 0 || pSlot >= mHitboxesTotal) return;
    // Values outside -32768 to 32767 do not survive the narrowing to 16 bits.
    mHitboxes[pSlot].mValues[0] = static_cast<int16_t>(pA);
    mHitboxes[pSlot].mValues[1] = static_cast<int16_t>(pB);
    mHitboxes[pSlot].mValues[2] = static_cast<int16_t>(pC);
    mHitboxes[pSlot].mValues[3] = static_cast<int16_t>(pD);
}

void BirchBitmap::SetHitbox(int pSlot, const BirchHitbox& pHitbox)
{
    if (pSlot < 0 || pSlot >= mHitboxesTotal) return;
    mHitboxes[pSlot] = pHitbox;
}

BirchHitbox BirchBitmap::GetHitbox(int pSlot) const
{
    BirchHitbox tHitbox = {{0, 0, 0, 0}};
    if (pSlot >= 0 && pSlot < mHitboxesTotal) tHitbox = mHitboxes[pSlot];
    return tHitbox;
}

void BirchBitmap::AddToAtlasList(BirchBitmap* pBitmap)
{
    // Without a list, which BeginAtlas creates and FinishAtlas deletes, the call does nothing.
    if (mAtlasList && pBitmap) mAtlasList->AddElementAsTail("X", pBitmap);
}
