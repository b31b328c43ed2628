// Bitmaps: sizes, offsets, the texture rectangle, texture ownership and hitboxes.
#include "present/images/BirchBitmap.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>

bool BirchBitmap::xForcePowerOfTwo = false;
int BirchBitmap::xMaxTextureSize = 1024;
BitmapInterruptFunc BirchBitmap::xInterruptCall = nullptr;
bool BirchBitmap::xSuppressInterrupt = false;
int BirchBitmap::xTotalBitmaps = 0;

BirchBitmap::BirchBitmap()
{
    xTotalBitmaps++;
}

BirchBitmap::BirchBitmap(const char* pPath)
    : BirchBitmap()
{
    mTextureHandle = ProcessBitmap(pPath);
    mOwnsTexture = mTextureHandle != 0;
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
    free(tPixels);
    return 0;
}

BirchBitmap::~BirchBitmap()
{
    xTotalBitmaps--;
    if (mOwnsTexture && mTextureHandle) glDeleteTextures(1, &mTextureHandle);
    delete mAtlasList;
    DeleteDisplayLists();
    free(mHitboxes);
}

void BirchBitmap::DeleteThis(void* pBitmap)
{
    delete static_cast<BirchBitmap*>(pBitmap);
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

void BirchBitmap::AssignHandle(uint32_t pTexture, bool pOwnsTexture, bool pKeepSizes)
{
    if (mOwnsTexture && mTextureHandle) {
        glDeleteTextures(1, &mTextureHandle);
        mTextureHandle = 0;
        mOwnsTexture = false;
    }
    if (pTexture == 0) return;
    mTextureHandle = pTexture;
    mOwnsTexture = pOwnsTexture;
    if (!pKeepSizes) {
        GLint tWidth = 0;
        GLint tHeight = 0;
        glBindTexture(GL_TEXTURE_2D, mTextureHandle);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &tHeight);
        mWidth = mTrueWidth = tWidth;
        mHeight = mTrueHeight = tHeight;
    }
    DeleteDisplayLists();
}

void BirchBitmap::Bind() const
{
    glBindTexture(GL_TEXTURE_2D, mTextureHandle);
}

void BirchBitmap::Draw()
{
    if (!mTextureHandle) return;
    Bind();
    const float tLft = static_cast<float>(mXOffset);
    const float tTop = static_cast<float>(mYOffset);
    const float tRgt = tLft + static_cast<float>(mWidth);
    const float tBot = tTop + static_cast<float>(mHeight);
    // Stored bottom row first when flipped: the last row goes to the top edge.
    const float tTexTop = mInternalFlip ? mAtlasBot : mAtlasTop;
    const float tTexBot = mInternalFlip ? mAtlasTop : mAtlasBot;
    glBegin(GL_QUADS);
    glTexCoord2f(mAtlasLft, tTexTop);
    glVertex2f(tLft, tTop);
    glTexCoord2f(mAtlasRgt, tTexTop);
    glVertex2f(tRgt, tTop);
    glTexCoord2f(mAtlasRgt, tTexBot);
    glVertex2f(tRgt, tBot);
    glTexCoord2f(mAtlasLft, tTexBot);
    glVertex2f(tLft, tBot);
    glEnd();
}

void BirchBitmap::DeleteDisplayLists()
{
    for (uint32_t& tList : mDisplayLists) {
        if (tList) glDeleteLists(tList, 1);
        tList = 0;
    }
}

void BirchBitmap::AllocateHitboxes(int pTotal)
{
    free(mHitboxes);
    mHitboxes = nullptr;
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
    if (mAtlasList && pBitmap) mAtlasList->AddElementAsTail("X", pBitmap);
}
