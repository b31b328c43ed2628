// The shared atlas of small lump images: one square RGBA buffer filled shelf by
// shelf (a row of images at a time) and uploaded once, when it is finished.
#include "present/images/BirchBitmap.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>

// Packs small images into one memory buffer and turns it into a texture shared by several bitmaps.
// PlaceIntoAtlas drives the work: it starts an atlas with the current bitmap as head when none is
// active, picks a position, lets PutDataIntoAtlas write the pixels, stores the rectangle and
// advances the cursor. FinishAtlas later uploads the buffer and gives the texture to the head and
// its listed members. The buffer and cursor are static, so only one atlas can be under
// construction at a time.
bool BirchBitmap::xDisallowAtlasing = true;
bool BirchBitmap::xIsAtlasModeActive = false;
BirchBitmap* BirchBitmap::xrActiveAtlas = nullptr;
uint8_t* BirchBitmap::xAtlasData = nullptr;
int BirchBitmap::xAtlasDataLen = 0;
// Bytes per buffer row. The idle value 1 gives a side of 0 when divided by 4.
int BirchBitmap::xAtlasStride = 1;
float BirchBitmap::xAtlasMaxSize = 4096.0f;
// The cursor, in pixels: next free column, top row of the current shelf, and the height of its
// tallest image.
int BirchBitmap::xAtlasCurrentX = 0;
int BirchBitmap::xAtlasCurrentY = 0;
int BirchBitmap::xAtlasCurrentTallest = 0;
float BirchBitmap::xLastAtlasLft = 0.0f;
float BirchBitmap::xLastAtlasTop = 0.0f;
float BirchBitmap::xLastAtlasRgt = 0.0f;
float BirchBitmap::xLastAtlasBot = 0.0f;

namespace {
// The atlas side: xAtlasMaxSize truncated, kept within what a texture may be.
int AtlasSide()
{
    const float tSize = BirchBitmap::xAtlasMaxSize;
    // Written as a negation so that NaN is refused too and never reaches the cast.
    if (!(tSize >= 1.0f)) return 0;
    if (tSize > static_cast<float>(BirchBitmap::cxLargestTextureSide)) return BirchBitmap::cxLargestTextureSide;
    return static_cast<int>(tSize);
}
}

void BirchBitmap::BeginAtlas()
{
    const int tSide = AtlasSide();
    delete mAtlasList;
    mAtlasList = new BirchLinkedList(false);
    xrActiveAtlas = this;
    // An atlas still in progress loses its pixels here, so FinishAtlas has to run on the old head
    // first.
    free(xAtlasData);
    xAtlasData = nullptr;
    xAtlasDataLen = 0;
    xAtlasStride = 1;
    xAtlasCurrentX = 0;
    xAtlasCurrentY = 0;
    xAtlasCurrentTallest = 0;
    if (tSide < 1) return;
    const size_t tBytes = static_cast<size_t>(tSide) * 4 * tSide;
    KEST_MEMORY_HERE();
    xAtlasData = static_cast<uint8_t*>(kestmemoryalloc(tBytes));
    if (!xAtlasData) return;
    // Zeroed pixels have alpha 0, so places not written later stay transparent.
    memset(xAtlasData, 0, tBytes);
    xAtlasDataLen = static_cast<int>(tBytes > INT32_MAX ? INT32_MAX : tBytes);
    xAtlasStride = tSide * 4;
}

void BirchBitmap::PlaceIntoAtlas(BirchBitmap* pBitmap, const uint8_t* pPayload, int pWidth, int pHeight, int pCode, uint32_t pLength)
{
    if (!pBitmap) return;
    const int tSide = AtlasSide();
    if (!xrActiveAtlas) pBitmap->BeginAtlas();
    int tW = pWidth < 0 ? 0 : pWidth;
    int tH = pHeight < 0 ? 0 : pHeight;
    // Sums in 64 bits: sizes come from files and the cursor from earlier images.
    if (static_cast<int64_t>(xAtlasCurrentX) + tW >= tSide) {
        // Reached when the image would touch or pass the right edge, so an exact fit also opens a
        // new shelf. With side 4096, X 4000 and a tallest image of 64, a 128-wide image moves to X
        // 0 and 64 rows further down.
        xAtlasCurrentX = 0;
        const int64_t tNextY = static_cast<int64_t>(xAtlasCurrentY) + xAtlasCurrentTallest;
        xAtlasCurrentY = static_cast<int>(tNextY > tSide ? tSide : tNextY);
        if (static_cast<int64_t>(xAtlasCurrentY) + tH >= tSide) {
            xrActiveAtlas->FinishAtlas();
            pBitmap->BeginAtlas();
        }
        xAtlasCurrentTallest = 0;
    }
    // tW and tH may come back changed (code 7 makes them 1), and the rectangle and cursor below
    // rely on the result.
    PutDataIntoAtlas(pPayload, tW, tH, pCode, pLength);
    if (xInterruptCall && !xSuppressInterrupt) xInterruptCall();

    const float tS = static_cast<float>(tSide < 1 ? 1 : tSide);
    // For a side of 4096, X 1024 and width 512 give left 0.25 and right 0.375.
    xLastAtlasLft = xAtlasCurrentX / tS;
    xLastAtlasTop = xAtlasCurrentY / tS;
    xLastAtlasRgt = static_cast<float>(static_cast<int64_t>(xAtlasCurrentX) + tW) / tS;
    xLastAtlasBot = static_cast<float>(static_cast<int64_t>(xAtlasCurrentY) + tH) / tS;
    pBitmap->SetAtlasCoordinates(xLastAtlasLft, xLastAtlasTop, xLastAtlasRgt, xLastAtlasBot);
    const int64_t tNextX = static_cast<int64_t>(xAtlasCurrentX) + tW;
    xAtlasCurrentX = static_cast<int>(tNextX > tSide ? tSide : tNextX);
    if (tH > xAtlasCurrentTallest) xAtlasCurrentTallest = tH;
    // The head must stay out of its own list: FinishAtlas makes it the owner, and a second
    // AssignHandle on it would delete the new texture.
    if (xrActiveAtlas && xrActiveAtlas != pBitmap) xrActiveAtlas->AddToAtlasList(pBitmap);
}

void BirchBitmap::PutDataIntoAtlas(const uint8_t* pPayload, int& sWidth, int& sHeight, int pCode, uint32_t pLength)
{
    if (!pPayload || sWidth < 1 || sHeight < 1 || pLength < 1 || !xAtlasData) return;
    // Taken from the stride, so the bounds follow the buffer as allocated even if xAtlasMaxSize
    // has changed since.
    const int tSide = xAtlasStride / 4;
    if (pCode == 7) {
        sWidth = 1;
        sHeight = 1;
        if (pLength < 4 || xAtlasCurrentX >= tSide || xAtlasCurrentY >= tSide) return;
        memcpy(xAtlasData + static_cast<size_t>(xAtlasCurrentY) * xAtlasStride + static_cast<size_t>(xAtlasCurrentX) * 4, pPayload, 4);
        return;
    }
    if (pCode == 8) {
        UncompressHorizontalDataIntoAtlas(pPayload, pLength, sWidth, sHeight);
        return;
    }
    if (pCode == 9) {
        UncompressVerticalDataIntoAtlas(pPayload, pLength, sWidth, sHeight);
        return;
    }
    if (pCode >= 3 && pCode <= 6) {
        // The atlas holds raw pixels only; a compressed image keeps its place
        // but stays transparent.
        DebugManager::ForcePrint("Atlas: a compressed image (code %i) cannot be packed; its place stays empty\n", pCode);
        return;
    }
    if (pCode != 1) return;

    // Rows are copied as raw pixels, never past the payload nor outside the atlas.
    for (int y = 0; y < sHeight && xAtlasCurrentY + y < tSide; y++) {
        const uint64_t tRowStart = static_cast<uint64_t>(y) * sWidth * 4;
        if (tRowStart >= pLength || xAtlasCurrentX >= tSide) break;
        uint64_t tRowBytes = static_cast<uint64_t>(sWidth) * 4;
        // With width 10 and 100 payload bytes, rows 0 and 1 copy 40 bytes, row 2 copies 20, and
        // row 3 ends the loop.
        if (tRowStart + tRowBytes > pLength) tRowBytes = pLength - tRowStart;
        const uint64_t tRoom = static_cast<uint64_t>(tSide - xAtlasCurrentX) * 4;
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, xStaticFlags[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, xStaticFlags[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, xStaticFlags[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, xStaticFlags[3]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, xStaticFlags[4]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, xStaticFlags[5]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tSide, tSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, xAtlasData);

    // The head owns the atlas texture but keeps its own sizes.
    AssignHandle(tTexture, true, true);
    for (BirchBitmap* tMember = static_cast<BirchBitmap*>(mAtlasList->PushIterator()); tMember;
         tMember = static_cast<BirchBitmap*>(mAtlasList->AutoIterate())) {
        // Members borrow the texture and keep their sizes. AssignHandle also drops their cached
        // quads, so the rectangles stored by PlaceIntoAtlas take effect.
        tMember->AssignHandle(tTexture, false, true);
    }
    delete mAtlasList;
    mAtlasList = nullptr;

    if (xrActiveAtlas == this) xrActiveAtlas = nullptr;
    xAtlasDataLen = 0;
    xAtlasStride = 1;
    xAtlasCurrentX = 0;
    xAtlasCurrentY = 0;
    xAtlasCurrentTallest = 0;
    free(xAtlasData);
    xAtlasData = nullptr;
}
