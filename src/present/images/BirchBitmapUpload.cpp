// Turning image data into textures: preparing payloads (padding, decoding), texture
// parameters, cropping to the driver's limit, mipmaps and tiled oversized images.
#include "present/images/BirchBitmap.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/options/OptionsManager.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/images/BirchBitmapPrecache.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>

// Takes raw, block-compressed, one-colour and run-line images to GL textures. The upload calls
// meet in UploadBitmap, which has GetDataFrom check and prepare the payload, then binds a texture,
// applies the current flags and sends the pixels. Those flags are shared static state, so an
// upload from a precache record swaps its own set in and puts the old one back afterwards. Raw
// pixels pass through InterceptGlTexImage2D, which crops them to the driver's limit, while
// UploadBitmapMultiTexture cuts a large raw image into tiles and uploads each one. All of this
// needs a current GL context.
int32_t BirchBitmap::xStaticFlags[cxTextureFlagsTotal] = {GL_NEAREST, GL_NEAREST, 0, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
int32_t BirchBitmap::xDefaultFlags[cxTextureFlagsTotal] = {GL_NEAREST, GL_NEAREST, 0, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
bool BirchBitmap::xPadSpriteForEdging = false;
// Indexed by payload code minus 3, so codes 3 to 6 use entries 0 to 3.
const uint32_t BirchBitmap::cGLLookups[4] = {0x83F0, 0x83F1, 0x83F2, 0x83F3};

// The tile set of the last oversized image. Handles are stored as xMultiGLHandles[column][row],
// with xMultiTexX columns and xMultiTexY rows; the two sizes hold the whole image in pixels.
// ClearMultiTexture resets them together.
bool BirchBitmap::xThisIsMultiTexture = false;
int BirchBitmap::xMultiTexX = 0;
int BirchBitmap::xMultiTexY = 0;
int BirchBitmap::xMultiTexSizeX = 0;
int BirchBitmap::xMultiTexSizeY = 0;
uint32_t** BirchBitmap::xMultiGLHandles = nullptr;

namespace {
// Keeps the cropping message to one per run of the program, however many images are cropped.
bool xWarnedAboutCropping = false;

// Sets the parameters of whichever texture is bound to GL_TEXTURE_2D, so the caller must bind
// first. The array index is the meaning of each value, which fixes the slot order for the scripts
// and the precache records too.
void ApplyTextureFlags(const int32_t* pFlags)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, pFlags[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, pFlags[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, pFlags[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, pFlags[3]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, pFlags[4]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, pFlags[5]);
}

bool IsMipmapFilter(int32_t pFilter)
{
    // The four mipmap filters have consecutive values in GL, which lets one range test cover them.
    return pFilter >= GL_NEAREST_MIPMAP_NEAREST && pFilter <= GL_LINEAR_MIPMAP_LINEAR;
}

// Keeps the filtering used within a level and drops the choice between levels:
// GL_LINEAR_MIPMAP_NEAREST becomes GL_LINEAR. Filters that use no mipmaps pass through unchanged.
int32_t WithoutMipmaps(int32_t pFilter)
{
    if (pFilter == GL_NEAREST_MIPMAP_NEAREST || pFilter == GL_NEAREST_MIPMAP_LINEAR) return GL_NEAREST;
    if (pFilter == GL_LINEAR_MIPMAP_NEAREST || pFilter == GL_LINEAR_MIPMAP_LINEAR) return GL_LINEAR;
    return pFilter;
}

bool MipmappingDisallowed()
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    // Without an options manager the answer is false, so mipmaps stay allowed.
    return rOptions && rOptions->GetOptionB("DisallowMipmapping");
}

// A (w + 4) x (h + 4) copy with a two-pixel transparent border; null on failure.
uint8_t* PadPixels(const uint8_t* pPixels, int pWidth, int pHeight)
{
    const int tPaddedW = pWidth + 4;
    const int tPaddedH = pHeight + 4;
    const size_t tBytes = static_cast<size_t>(tPaddedW) * tPaddedH * 4;
    KEST_MEMORY_HERE();
    uint8_t* tPadded = static_cast<uint8_t*>(kestmemoryalloc(tBytes));
    if (!tPadded) return nullptr;
    memset(tPadded, 0, tBytes);
    for (int y = 0; y < pHeight; y++) {
        // Each source row lands two rows down and two pixels in. For a width of 4 the padded row
        // is 8 pixels, so row 0 starts at byte (2 * 8 + 2) * 4 = 72.
        memcpy(tPadded + (static_cast<size_t>(y + 2) * tPaddedW + 2) * 4, pPixels + static_cast<size_t>(y) * pWidth * 4,
               static_cast<size_t>(pWidth) * 4);
    }
    return tPadded;
}
}

// The least number of bytes a payload of this code must hold. Zero means that no fixed figure
// exists, as for run-line codes 8 and 9, whose length depends on their runs, and for unknown
// codes.
uint64_t BirchBitmap::RequiredPayloadBytes(int pCode, int pWidth, int pHeight)
{
    if (pWidth < 0 || pHeight < 0) return 0;
    const uint64_t tW = static_cast<uint64_t>(pWidth);
    const uint64_t tH = static_cast<uint64_t>(pHeight);
    switch (pCode) {
    case 1: return tW * tH * 4;
    case 3:
    // Compressed images are stored in blocks of 4 x 4 pixels, and a partial block counts as a
    // whole one. A 5 x 5 image needs 2 * 2 blocks, which is 32 bytes here and 64 for codes 5 and
    // 6.
    case 4: return ((tW + 3) / 4) * ((tH + 3) / 4) * 8;
    case 5:
    case 6: return ((tW + 3) / 4) * ((tH + 3) / 4) * 16;
    case 7: return 4;
    default: return 0;
    }
}

// Freezes the current flags in the record, so script changes made between reading an image and
// uploading it do not affect that image.
void BirchBitmap::SetPrecacheFlags(BirchBitmapPrecache* pRecord)
{
    if (!pRecord) return;
    memcpy(pRecord->mTextureFlags, xStaticFlags, sizeof(xStaticFlags));
}

void BirchBitmap::RestoreDefaultTextureFlags()
{
    memcpy(xStaticFlags, xDefaultFlags, sizeof(xStaticFlags));
    // The restored flags are also applied to texture 0, which stays bound afterwards.
    glBindTexture(GL_TEXTURE_2D, 0);
    ApplyTextureFlags(xStaticFlags);
}

// Uploads with the flags stored in the record. UploadBitmap reads the shared array and may rewrite
// its filters, so the array is saved first and restored afterwards, whether or not the upload
// succeeded. The record and its payload are not freed.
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

uint32_t BirchBitmap::UploadCompressed(uint8_t* pPixels, int pWidth, int pHeight, uint32_t pTexture, int pCode, uint32_t pLength)
{
    return UploadBitmap(pPixels, pWidth, pHeight, pTexture, pCode, pLength);
}

uint32_t BirchBitmap::UploadData(uint8_t* pPixels, int pWidth, int pHeight)
{
    return UploadData(pPixels, pWidth, pHeight, 0);
}

uint32_t BirchBitmap::UploadData(uint8_t* pPixels, int pWidth, int pHeight, uint32_t pTexture)
{
    // The caller vouches for w x h x 4 bytes; the length only has to be non-zero.
    const uint64_t tBytes = static_cast<uint64_t>(pWidth < 0 ? 0 : pWidth) * static_cast<uint64_t>(pHeight < 0 ? 0 : pHeight) * 4;
    // A size that does not fit in 32 bits becomes length 0, which UploadBitmap refuses. For
    // example, 32768 x 32768 x 4 is 4294967296, one more than the largest value.
    const uint32_t tLength = tBytes > UINT32_MAX ? 0 : static_cast<uint32_t>(tBytes);
    return UploadBitmap(pPixels, pWidth, pHeight, pTexture, 1, tLength);
}

uint32_t BirchBitmap::UploadMonoColor(uint8_t* pPixel, uint32_t pTexture)
{
    // Code 7 reads a single four-byte pixel, hence the fixed 1 x 1 size and length 4.
    return UploadBitmap(pPixel, 1, 1, pTexture, 7, 4);
}

// Checks a payload and returns pixels ready for GL, or null. The result is either the payload
// itself or a new buffer, and the caller tells them apart by comparing pointers: only a different
// pointer may be freed. Width, height and length are updated to describe what is returned.
uint8_t* BirchBitmap::GetDataFrom(uint8_t* pPayload, int& sWidth, int& sHeight, int pCode, uint32_t& sLength)
{
    if (!pPayload || sWidth < 1 || sHeight < 1 || sLength < 1) return nullptr;
    if (sWidth > cxLargestTextureSide || sHeight > cxLargestTextureSide) {
        DebugManager::ForcePrint("Image refused: %i x %i is larger than any texture\n", sWidth, sHeight);
        return nullptr;
    }
    switch (pCode) {
    case 1:
        if (RequiredPayloadBytes(1, sWidth, sHeight) > sLength) {
            DebugManager::ForcePrint("Image refused: a %i x %i raw image needs %llu bytes but has %u\n", sWidth, sHeight,
                                     static_cast<unsigned long long>(RequiredPayloadBytes(1, sWidth, sHeight)), sLength);
            return nullptr;
        }
        break;
    case 3:
    case 4:
    case 5:
    case 6: {
        const uint64_t tNeeded = RequiredPayloadBytes(pCode, sWidth, sHeight);
        if (tNeeded > sLength) {
            DebugManager::ForcePrint("Image refused: a %i x %i compressed image of code %i needs %llu bytes but has %u\n", sWidth,
                                     sHeight, pCode, static_cast<unsigned long long>(tNeeded), sLength);
            return nullptr;
        }
        // The driver reads exactly the blocks of the image; trailing bytes stay unread.
        sLength = static_cast<uint32_t>(tNeeded);
        // Compressed blocks leave here without a border, even with padding on, because the padding
        // code works on plain four-byte pixels.
        return pPayload;
    }
    case 7:
        if (sLength < 4) {
            DebugManager::ForcePrint("Image refused: a one-colour payload of %u bytes holds no pixel\n", sLength);
            return nullptr;
        }
        // Whatever size came in, only one pixel is used. If padding is on, it becomes a 5 x 5
        // image of 100 bytes further down.
        sWidth = 1;
        sHeight = 1;
        break;
    case 8:
    case 9: {
        uint8_t* tDecoded = pCode == 8 ? UncompressHorizontalData(pPayload, sLength, sWidth, sHeight)
                                       : UncompressVerticalData(pPayload, sLength, sWidth, sHeight);
        // The decoder has already changed the sizes and added any border, so the length is worked
        // out from the new sizes. Returning at once keeps the image from being padded twice.
        if (tDecoded) sLength = static_cast<uint32_t>(static_cast<uint64_t>(sWidth) * sHeight * 4);
        return tDecoded;
    }
    default:
        DebugManager::ForcePrint("Image refused: payload code %i is not one the engine reads\n", pCode);
        return nullptr;
    }
    // Only codes 1 and 7 get this far. Without padding the caller's own buffer is handed back and
    // no copy is made.
    if (!xPadSpriteForEdging) return pPayload;

    uint8_t* tPadded = PadPixels(pPayload, sWidth, sHeight);
    if (!tPadded) return nullptr;
    sWidth += 4;
    sHeight += 4;
    sLength = static_cast<uint32_t>(static_cast<uint64_t>(sWidth) * sHeight * 4);
    return tPadded;
}

// Stands in for glTexImage2D and trims what the driver cannot take. An oversized image keeps its
// first rows and the left part of each row. The crop assumes four bytes per pixel whatever format
// is passed.
void BirchBitmap::InterceptGlTexImage2D(uint32_t pTarget, int pLevel, int pInternalFormat, int pWidth, int pHeight, int pBorder,
                                        uint32_t pFormat, uint32_t pType, const void* pPixels)
{
    if (pWidth <= xMaxTextureSize && pHeight <= xMaxTextureSize) {
        glTexImage2D(pTarget, pLevel, pInternalFormat, pWidth, pHeight, pBorder, pFormat, pType, pPixels);
        return;
    }
    if (!xWarnedAboutCropping) {
        xWarnedAboutCropping = true;
        DebugManager::ForcePrint("==[WARNING]==\n The engine had to trim a bitmap off as it was too large for your OpenGL "
                                 "implementation. Visual bugs may result!\n");
    }
    // Without a known limit there is no size to crop to, so nothing is uploaded.
    if (xMaxTextureSize < 1) return;
    const int tW = pWidth < xMaxTextureSize ? pWidth : xMaxTextureSize;
    const int tH = pHeight < xMaxTextureSize ? pHeight : xMaxTextureSize;
    const size_t tBytes = static_cast<size_t>(tW) * tH * 4;
    KEST_MEMORY_HERE();
    uint8_t* tCropped = static_cast<uint8_t*>(kestmemoryalloc(tBytes));
    if (!tCropped) {
        DebugManager::ForcePrint("Memory Error: Not enough space, malloc returned null.\n");
        return;
    }
    const uint8_t* tSource = static_cast<const uint8_t*>(pPixels);
    for (int y = 0; y < tH; y++) {
        // The source advances by the full image width and the copy by the cropped one. With a
        // limit of 1024, a row of 1500 pixels gives up its last 476.
        memcpy(tCropped + static_cast<size_t>(y) * tW * 4, tSource + static_cast<size_t>(y) * pWidth * 4, static_cast<size_t>(tW) * 4);
    }
    glTexImage2D(pTarget, pLevel, pInternalFormat, tW, tH, pBorder, pFormat, pType, tCropped);
    free(tCropped);
}

// The common end of the upload paths. It returns the texture name, or 0 if the image was refused;
// a pTexture other than 0 is reused instead of making a new texture. The caller keeps ownership of
// pPixels.
uint32_t BirchBitmap::UploadBitmap(uint8_t* pPixels, int pWidth, int pHeight, uint32_t pTexture, int pCode, uint32_t pLength)
{
    if (!pPixels || pWidth < 1 || pHeight < 1 || pLength < 1) return 0;
    glBindTexture(GL_TEXTURE_2D, 0);

    int tWidth = pWidth;
    int tHeight = pHeight;
    uint32_t tLength = pLength;
    // Works on copies of the sizes because padding and decoding change them; GL has to be given
    // the prepared size, not the one passed in.
    uint8_t* tPixels = GetDataFrom(pPixels, tWidth, tHeight, pCode, tLength);
    if (!tPixels) return 0;

    // A texture name is taken only once the data is known to upload; a rejected
    // image leaves none behind.
    GLuint tTexture = pTexture;
    if (tTexture == 0) glGenTextures(1, &tTexture);

    const bool tNoMipmaps = MipmappingDisallowed();
    if (tNoMipmaps) {
        // This rewrites the shared flags, so the plain filters remain set for later uploads. The
        // overload that takes a record restores its saved copy afterwards.
        xStaticFlags[0] = WithoutMipmaps(xStaticFlags[0]);
        xStaticFlags[1] = WithoutMipmaps(xStaticFlags[1]);
    }

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tTexture);
    // Rows are packed without gaps, so GL must not expect padding bytes at their ends.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ApplyTextureFlags(xStaticFlags);
    if (pCode >= 3 && pCode <= 6) {
        if (bglCompressedTexImage2D) {
            bglCompressedTexImage2D(GL_TEXTURE_2D, 0, cGLLookups[pCode - 3], tWidth, tHeight, 0, static_cast<GLsizei>(tLength), tPixels);
        }
    } else {
        InterceptGlTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tWidth, tHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, tPixels);
    }
    // Has to follow the upload, since the smaller levels are made from level 0. The entry point is
    // tested because a driver may not supply it.
    if (!tNoMipmaps && (IsMipmapFilter(xStaticFlags[0]) || IsMipmapFilter(xStaticFlags[1])) && bglGenerateMipmap) {
        bglGenerateMipmap(GL_TEXTURE_2D);
    }

    if (xInterruptCall && !xSuppressInterrupt) xInterruptCall();
    // Frees only a buffer that GetDataFrom made by padding or decoding. GL has copied the pixels
    // by now, so nothing refers to it any longer.
    if (tPixels != pPixels) free(tPixels);
    return tTexture;
}

// Deletes the tile textures and their handle arrays. It also copes with a half-built set: columns
// that were never allocated are null and skipped.
void BirchBitmap::ClearMultiTexture()
{
    if (xMultiGLHandles) {
        for (int i = 0; i < xMultiTexX; i++) {
            if (!xMultiGLHandles[i]) continue;
            glDeleteTextures(xMultiTexY, xMultiGLHandles[i]);
            free(xMultiGLHandles[i]);
        }
        free(xMultiGLHandles);
    }
    xMultiGLHandles = nullptr;
    xThisIsMultiTexture = false;
    xMultiTexX = xMultiTexY = 0;
    xMultiTexSizeX = xMultiTexSizeY = 0;
}

// Replaces the current tile set with one made from this image. Arguments refused before
// ClearMultiTexture leave the old set in place; after that call the old set is gone even if the
// new one fails.
void BirchBitmap::UploadBitmapMultiTexture(uint8_t* pPixels, int pWidth, int pHeight, int pCode, uint32_t pLength)
{
    if (!pPixels || pWidth < 1 || pHeight < 1 || pLength < 1 || xMaxTextureSize < 1) return;
    // Tiles read whole raw rows, so the pixels must all be there.
    if (RequiredPayloadBytes(1, pWidth, pHeight) > pLength) {
        DebugManager::ForcePrint("Tiled image refused: a %i x %i image needs %llu bytes but has %u\n", pWidth, pHeight,
                                 static_cast<unsigned long long>(RequiredPayloadBytes(1, pWidth, pHeight)), pLength);
        return;
    }
    ClearMultiTexture();
    const int tSide = xMaxTextureSize;
    const int tColumns = pWidth / tSide;
    const int tRows = pHeight / tSide;
    if (tColumns < 1 || tRows < 1) return;

    KEST_MEMORY_HERE();
    xMultiGLHandles = static_cast<uint32_t**>(kestmemoryalloc(sizeof(uint32_t*) * tColumns));
    if (!xMultiGLHandles) return;
    // The null entries let ClearMultiTexture recognise columns that were not reached if an
    // allocation fails below.
    memset(xMultiGLHandles, 0, sizeof(uint32_t*) * tColumns);
    xThisIsMultiTexture = true;
    // The counts are set before any column is filled because ClearMultiTexture relies on them to
    // find what to release.
    xMultiTexX = tColumns;
    xMultiTexY = tRows;
    for (int i = 0; i < tColumns; i++) {
        KEST_MEMORY_HERE();
        xMultiGLHandles[i] = static_cast<uint32_t*>(kestmemoryalloc(sizeof(uint32_t) * tRows));
        if (!xMultiGLHandles[i]) {
            ClearMultiTexture();
            return;
        }
        glGenTextures(tRows, xMultiGLHandles[i]);
    }
    xMultiTexSizeX = pWidth;
    xMultiTexSizeY = pHeight;

    for (int i = 0; i < tColumns; i++) {
        for (int j = 0; j < tRows; j++) {
            int tW = 0;
            int tH = 0;
            uint32_t tSize = 0;
            // Tile (i, j) covers the square that starts at (i * tSide, j * tSide). With a side of
            // 2048, tile (1, 0) takes columns 2048 to 4095 and rows 0 to 2047.
            uint8_t* tRegion = CopyRegion(pPixels, pWidth, pHeight, i * tSide, j * tSide, (i + 1) * tSide, (j + 1) * tSide, tW, tH, tSize);
            if (!tRegion) continue;
            UploadBitmap(tRegion, tW, tH, xMultiGLHandles[i][j], pCode, tSize);
            // The region is a temporary copy; the upload has finished with it, whether it
            // succeeded or not.
            free(tRegion);
        }
    }
}

// Copies a rectangle of RGBA pixels into a new buffer that the caller frees. The right and bottom
// edges are exclusive and the rectangle is clipped to the image: in an image 100 wide, 64 to 128
// yields 36 columns. The outputs are zeroed first, so they stay zero when null is returned.
uint8_t* CopyRegion(const uint8_t* pPixels, int pWidth, int pHeight, int pX0, int pY0, int pX1, int pY1, int& rOutWidth,
                    int& rOutHeight, uint32_t& rOutSize)
{
    rOutWidth = rOutHeight = 0;
    rOutSize = 0;
    if (!pPixels || pWidth < 1 || pHeight < 1) return nullptr;
    if (pX0 < 0) pX0 = 0;
    if (pY0 < 0) pY0 = 0;
    if (pX1 > pWidth) pX1 = pWidth;
    if (pY1 > pHeight) pY1 = pHeight;
    if (pX1 <= pX0 || pY1 <= pY0) return nullptr;
    const int tW = pX1 - pX0;
    const int tH = pY1 - pY0;
    const size_t tBytes = static_cast<size_t>(tW) * tH * 4;
    // The size is reported in 32 bits, so a region too large for that is refused instead of being
    // given a wrapped length.
    if (tBytes > UINT32_MAX) return nullptr;
    KEST_MEMORY_HERE();
    uint8_t* tRegion = static_cast<uint8_t*>(kestmemoryalloc(tBytes));
    if (!tRegion) return nullptr;
    for (int y = 0; y < tH; y++) {
        memcpy(tRegion + static_cast<size_t>(y) * tW * 4, pPixels + (static_cast<size_t>(pY0 + y) * pWidth + pX0) * 4,
               static_cast<size_t>(tW) * 4);
    }
    rOutWidth = tW;
    rOutHeight = tH;
    rOutSize = static_cast<uint32_t>(tBytes);
    return tRegion;
}
