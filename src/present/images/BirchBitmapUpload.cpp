// Turning prepared image data into textures, and the shared atlas of small images.
#include "present/images/BirchBitmap.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "present/images/BirchBitmapPrecache.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>

int32_t BirchBitmap::xStaticFlags[cxTextureFlagsTotal] = {GL_NEAREST, GL_NEAREST, 0, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
int32_t BirchBitmap::xDefaultFlags[cxTextureFlagsTotal] = {GL_NEAREST, GL_NEAREST, 0, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
bool BirchBitmap::xPadSpriteForEdging = false;

bool BirchBitmap::xDisallowAtlasing = true;
bool BirchBitmap::xIsAtlasModeActive = false;
BirchBitmap* BirchBitmap::xrActiveAtlas = nullptr;
uint8_t* BirchBitmap::xAtlasData = nullptr;
int BirchBitmap::xAtlasDataLen = 0;
int BirchBitmap::xAtlasStride = 1;
float BirchBitmap::xAtlasMaxSize = 4096.0f;
int BirchBitmap::xAtlasCurrentX = 0;
int BirchBitmap::xAtlasCurrentY = 0;
int BirchBitmap::xAtlasCurrentTallest = 0;
float BirchBitmap::xLastAtlasLft = 0.0f;
float BirchBitmap::xLastAtlasTop = 0.0f;
float BirchBitmap::xLastAtlasRgt = 0.0f;
float BirchBitmap::xLastAtlasBot = 0.0f;

namespace {
void ApplyTextureFlags(const int32_t* pFlags)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, pFlags[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, pFlags[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, pFlags[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, pFlags[3]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, pFlags[4]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, pFlags[5]);
}
}

void BirchBitmap::SetPrecacheFlags(BirchBitmapPrecache* pRecord)
{
    if (!pRecord) return;
    memcpy(pRecord->mTextureFlags, xStaticFlags, sizeof(xStaticFlags));
}

uint32_t BirchBitmap::UploadCompressed(BirchBitmapPrecache* pRecord)
{
    if (!pRecord) return 0;
    int32_t tSaved[cxTextureFlagsTotal];
    memcpy(tSaved, xStaticFlags, sizeof(xStaticFlags));
    memcpy(xStaticFlags, pRecord->mTextureFlags, sizeof(xStaticFlags));
    const uint32_t tTexture = UploadBitmap(pRecord->mPayload, pRecord->mWidth, pRecord->mHeight, pRecord->mTextureHandle,
                                           pRecord->mCompressionType, pRecord->mDataSize);
    memcpy(xStaticFlags, tSaved, sizeof(xStaticFlags));
    return tTexture;
}

uint8_t* BirchBitmap::GetDataFrom(uint8_t* pPayload, int& sWidth, int& sHeight, int pCode, uint32_t& sLength)
{
    if (!pPayload || sWidth < 1 || sHeight < 1 || sLength < 1) return nullptr;
    if (pCode == 1) {
        // The payload must hold every pixel the upload will read.
        if (static_cast<uint64_t>(sWidth) * sHeight * 4 > sLength) return nullptr;
    } else if (pCode == 7) {
        if (sLength < 4) return nullptr;
        sWidth = 1;
        sHeight = 1;
    } else {
        // Compressed and run-line payloads are decoded by the full image pipeline.
        return nullptr;
    }
    if (!xPadSpriteForEdging) return pPayload;

    const int tPaddedW = sWidth + 4;
    const int tPaddedH = sHeight + 4;
    const size_t tBytes = static_cast<size_t>(tPaddedW) * tPaddedH * 4;
    KEST_MEMORY_HERE();
    uint8_t* tPadded = static_cast<uint8_t*>(kestmemoryalloc(tBytes));
    if (!tPadded) return nullptr;
    memset(tPadded, 0, tBytes);
    for (int y = 0; y < sHeight; y++) {
        memcpy(tPadded + (static_cast<size_t>(y + 2) * tPaddedW + 2) * 4, pPayload + static_cast<size_t>(y) * sWidth * 4,
               static_cast<size_t>(sWidth) * 4);
    }
    sWidth = tPaddedW;
    sHeight = tPaddedH;
    sLength = static_cast<uint32_t>(tBytes);
    return tPadded;
}

uint32_t BirchBitmap::UploadBitmap(uint8_t* pPixels, int pWidth, int pHeight, uint32_t pTexture, int pCode, uint32_t pLength)
{
    if (!pPixels || pWidth < 1 || pHeight < 1 || pLength < 1) return 0;
    glBindTexture(GL_TEXTURE_2D, 0);

    int tWidth = pWidth;
    int tHeight = pHeight;
    uint32_t tLength = pLength;
    uint8_t* tPixels = GetDataFrom(pPixels, tWidth, tHeight, pCode, tLength);
    if (!tPixels) return 0;
    if (tWidth > xMaxTextureSize || tHeight > xMaxTextureSize) {
        if (tPixels != pPixels) free(tPixels);
        return 0;
    }

    // A texture name is taken only once the data is known to upload; a rejected
    // image leaves none behind.
    GLuint tTexture = pTexture;
    if (tTexture == 0) glGenTextures(1, &tTexture);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ApplyTextureFlags(xStaticFlags);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tWidth, tHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, tPixels);

    if (xInterruptCall && !xSuppressInterrupt) xInterruptCall();
    if (tPixels != pPixels) free(tPixels);
    return tTexture;
}

void BirchBitmap::BeginAtlas()
{
    const int tSide = static_cast<int>(xAtlasMaxSize);
    delete mAtlasList;
    mAtlasList = new BirchLinkedList(false);
    xrActiveAtlas = this;
    free(xAtlasData);
    xAtlasDataLen = tSide * 4 * tSide;
    xAtlasStride = tSide * 4;
    KEST_MEMORY_HERE();
    xAtlasData = static_cast<uint8_t*>(kestmemoryalloc(static_cast<size_t>(xAtlasDataLen)));
    if (xAtlasData) memset(xAtlasData, 0, static_cast<size_t>(xAtlasDataLen));
    xAtlasCurrentX = 0;
    xAtlasCurrentY = 0;
    xAtlasCurrentTallest = 0;
}

void BirchBitmap::PutDataIntoAtlas(const uint8_t* pPayload, int& sWidth, int& sHeight, int pCode, uint32_t pLength)
{
    if (!pPayload || sWidth < 1 || sHeight < 1 || pLength < 1 || !xAtlasData) return;
    const int tSide = xAtlasStride / 4;
    if (pCode == 7) {
        sWidth = 1;
        sHeight = 1;
        if (pLength < 4 || xAtlasCurrentX >= tSide || xAtlasCurrentY >= tSide) return;
        memcpy(xAtlasData + static_cast<size_t>(xAtlasCurrentY) * xAtlasStride + static_cast<size_t>(xAtlasCurrentX) * 4, pPayload, 4);
        return;
    }
    if (pCode != 1 && (pCode < 3 || pCode > 6)) return;

    // Rows are copied as raw pixels, never past the payload nor outside the atlas.
    for (int y = 0; y < sHeight && xAtlasCurrentY + y < tSide; y++) {
        const uint64_t tRowStart = static_cast<uint64_t>(y) * sWidth * 4;
        if (tRowStart >= pLength) break;
        uint64_t tRowBytes = static_cast<uint64_t>(sWidth) * 4;
        if (tRowStart + tRowBytes > pLength) tRowBytes = pLength - tRowStart;
        const uint64_t tRoom = static_cast<uint64_t>(tSide - xAtlasCurrentX) * 4;
        if (xAtlasCurrentX >= tSide) break;
        if (tRowBytes > tRoom) tRowBytes = tRoom;
        memcpy(xAtlasData + static_cast<size_t>(xAtlasCurrentY + y) * xAtlasStride + static_cast<size_t>(xAtlasCurrentX) * 4,
               pPayload + tRowStart, static_cast<size_t>(tRowBytes));
    }
}

void BirchBitmap::FinishAtlas()
{
    if (!xAtlasData || !mAtlasList) return;
    const int tSide = xAtlasStride / 4;
    GLuint tTexture = 0;
    glGenTextures(1, &tTexture);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ApplyTextureFlags(xStaticFlags);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tSide, tSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, xAtlasData);

    const int tKeepW = mWidth, tKeepH = mHeight, tKeepTW = mTrueWidth, tKeepTH = mTrueHeight;
    AssignHandle(tTexture, true, true);
    SetSizes(tKeepW, tKeepH);
    SetTrueSizes(tKeepTW, tKeepTH);
    for (BirchBitmap* tMember = static_cast<BirchBitmap*>(mAtlasList->PushIterator()); tMember;
         tMember = static_cast<BirchBitmap*>(mAtlasList->AutoIterate())) {
        tMember->AssignHandle(tTexture, false, true);
    }

    if (xrActiveAtlas == this) xrActiveAtlas = nullptr;
    xAtlasDataLen = 0;
    xAtlasStride = 1;
    xAtlasCurrentX = 0;
    xAtlasCurrentY = 0;
    xAtlasCurrentTallest = 0;
    free(xAtlasData);
    xAtlasData = nullptr;
}
