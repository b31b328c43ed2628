// Run-line payloads (codes 8 and 9): sparse sprites stored as runs of pixels along
// rows or columns. Every stream is checked whole before a pixel is written, so a
// damaged stream leaves no half-decoded image behind.
#include "present/images/BirchBitmap.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"

#include <cstdlib>
#include <cstring>

namespace {
// Counts and starts are stored low byte first, so the bytes 44, 1 read as 44 + 256 = 300. The
// caller must have checked that two bytes remain.
uint32_t ReadU16(const uint8_t* pBytes)
{
    return static_cast<uint32_t>(pBytes[0]) | (static_cast<uint32_t>(pBytes[1]) << 8);
}

// Walks the stream. With a destination it also writes: pDest points at buffer row 0,
// column 0 of the image, rows pStride bytes apart. Returns the first fault or null.
const char* WalkRunLines(const uint8_t* pPayload, uint32_t pLength, int pWidth, int pHeight, bool pVertical,
                         uint8_t* pDest, size_t pStride)
{
    if (!pPayload) return "there is no payload";
    if (pWidth < 1 || pHeight < 1) return "the image has no size";
    // Rows for code 8 count down from the top buffer row; columns for code 9 count up.
    int tLine = pVertical ? 0 : pHeight - 1;
    // Runs lie along the line, so their limit is the width for rows and the height for columns.
    const int tLineLength = pVertical ? pHeight : pWidth;
    // A 64-bit position keeps sums such as i + 2 from wrapping when the length is close to the
    // 32-bit limit.
    uint64_t i = 0;
    while (i < pLength) {
        if (i + 2 > pLength) return "a run count is cut off by the end of the payload";
        const uint32_t tCount = ReadU16(pPayload + i);
        i += 2;
        // A count of zero carries no start or pixels; it closes the current line. An empty line is
        // therefore a single zero count, and its pixels stay as the destination had them.
        if (tCount == 0) {
            tLine += pVertical ? 1 : -1;
            // Stepping off the last line is the normal end of an image. Bytes after that point are
            // neither read nor reported as a fault.
            if (tLine < 0 || tLine >= (pVertical ? pWidth : pHeight)) return nullptr;
            continue;
        }
        if (i + 2 > pLength) return "a run start is cut off by the end of the payload";
        const uint32_t tStart = ReadU16(pPayload + i);
        i += 2;
        // A run head that ends the payload ends the stream, its run unwritten.
        if (i == pLength) return nullptr;
        // Each pixel takes four bytes. The count is widened before the multiplication, and this
        // test comes before the copy because the loop below reads without further checks.
        if (i + static_cast<uint64_t>(tCount) * 4 > pLength) return "a run's pixels reach past the end of the payload";
        // For a row 8 pixels wide, start 2 with count 3 fills columns 2 to 4. Start 6 with count 3
        // sums to 9 and is refused.
        if (static_cast<uint64_t>(tStart) + tCount > static_cast<uint64_t>(tLineLength)) {
            return pVertical ? "a run reaches past the end of its column" : "a run reaches past the end of its row";
        }
        // The checking pass comes through here with a null destination, so both passes share one
        // set of rules and advance through the stream identically.
        if (pDest) {
            for (uint32_t k = 0; k < tCount; k++) {
                size_t tRow = 0;
                size_t tColumn = 0;
                if (pVertical) {
                    // Columns are filled from the last buffer row upwards. With a height of 10,
                    // start 2 puts its first pixel in row 7 and the next in row 6.
                    tRow = static_cast<size_t>(pHeight) - tStart - k - 1;
                    tColumn = static_cast<size_t>(tLine);
                } else {
                    tRow = static_cast<size_t>(tLine);
                    tColumn = static_cast<size_t>(tStart) + k;
                }
                memcpy(pDest + tRow * pStride + tColumn * 4, pPayload + i + static_cast<uint64_t>(k) * 4, 4);
            }
        }
        i += static_cast<uint64_t>(tCount) * 4;
    }
    return nullptr;
}

// Turns a stream into a new RGBA buffer, which the caller releases with free(). The sizes are both
// input and output: they are overwritten only on success and then include the border if padding is
// on. On failure they keep the image's own size.
uint8_t* Decode(const uint8_t* pPayload, uint32_t pLength, int& sWidth, int& sHeight, bool pVertical)
{
    if (!pPayload || sWidth < 1 || sHeight < 1) return nullptr;
    if (sWidth > BirchBitmap::cxLargestTextureSide || sHeight > BirchBitmap::cxLargestTextureSide) {
        DebugManager::ForcePrint("Run-line image refused: %i x %i is larger than any texture\n", sWidth, sHeight);
        return nullptr;
    }
    // The check uses the unpadded size, because runs are measured against the image and not
    // against the bordered buffer. The writing pass below ignores its result, as the same stream
    // has already passed here.
    if (const char* tFault = BirchBitmap::CheckRunLines(pPayload, pLength, sWidth, sHeight, pVertical)) {
        DebugManager::ForcePrint("Run-line image refused: %s\n", tFault);
        return nullptr;
    }
    const bool tPad = BirchBitmap::xPadSpriteForEdging;
    const int tW = tPad ? sWidth + 4 : sWidth;
    const int tH = tPad ? sHeight + 4 : sHeight;
    const size_t tBytes = static_cast<size_t>(tW) * tH * 4;
    KEST_MEMORY_HERE();
    uint8_t* tBuffer = static_cast<uint8_t*>(kestmemoryalloc(tBytes));
    if (!tBuffer) return nullptr;
    // Runs cover only part of the image. Zeroed memory makes the gaps between them, and the
    // border, fully transparent.
    memset(tBuffer, 0, tBytes);
    // Padding decodes straight into the bordered buffer: the image sits at (2, 2).
    const size_t tStride = static_cast<size_t>(tW) * 4;
    // For an image 10 pixels wide the padded row is 14 pixels or 56 bytes, so the image starts at
    // byte 2 * 56 + 8 = 120. The walker then steps by the padded stride and never touches the
    // border.
    uint8_t* tOrigin = tPad ? tBuffer + 2 * tStride + 2 * 4 : tBuffer;
    WalkRunLines(pPayload, pLength, sWidth, sHeight, pVertical, tOrigin, tStride);
    sWidth = tW;
    sHeight = tH;
    return tBuffer;
}

// Writes the image at the atlas cursor without a border and without moving the cursor. Pixels that
// no run covers keep what the atlas already held there, since the area is not cleared first.
void DecodeIntoAtlas(const uint8_t* pPayload, uint32_t pLength, int pWidth, int pHeight, bool pVertical)
{
    if (!BirchBitmap::xAtlasData || !pPayload || pWidth < 1 || pHeight < 1) return;
    // The stride in bytes divided by four gives the side in pixels. The same figure limits the
    // height, so the atlas is taken to be square.
    const int64_t tSide = BirchBitmap::xAtlasStride / 4;
    // The sums are made in 64 bits so that a huge width or height cannot wrap round and seem to
    // fit.
    if (BirchBitmap::xAtlasCurrentX + static_cast<int64_t>(pWidth) > tSide ||
        BirchBitmap::xAtlasCurrentY + static_cast<int64_t>(pHeight) > tSide) {
        DebugManager::ForcePrint("Run-line image refused: %i x %i does not fit the atlas at its cursor\n", pWidth, pHeight);
        return;
    }
    // The atlas is shared with other images, so the stream has to pass in full before its first
    // pixel is written.
    if (const char* tFault = BirchBitmap::CheckRunLines(pPayload, pLength, pWidth, pHeight, pVertical)) {
        DebugManager::ForcePrint("Run-line image refused: %s\n", tFault);
        return;
    }
    const size_t tStride = static_cast<size_t>(BirchBitmap::xAtlasStride);
    uint8_t* tOrigin = BirchBitmap::xAtlasData + static_cast<size_t>(BirchBitmap::xAtlasCurrentY) * tStride +
                       static_cast<size_t>(BirchBitmap::xAtlasCurrentX) * 4;
    WalkRunLines(pPayload, pLength, pWidth, pHeight, pVertical, tOrigin, tStride);
}
}

// Returns null for a good stream, or a fixed text naming the first fault, which the caller must
// not free.
const char* BirchBitmap::CheckRunLines(const uint8_t* pPayload, uint32_t pLength, int pWidth, int pHeight, bool pVertical)
{
    return WalkRunLines(pPayload, pLength, pWidth, pHeight, pVertical, nullptr, 0);
}

// Code 8. The payload is only read and remains the caller's; the result is a separate buffer, or
// null if the stream was refused or memory ran out.
uint8_t* BirchBitmap::UncompressHorizontalData(const uint8_t* pPayload, uint32_t pLength, int& sWidth, int& sHeight)
{
    return Decode(pPayload, pLength, sWidth, sHeight, false);
}

// Code 9, with the same ownership and size rules as the horizontal form.
uint8_t* BirchBitmap::UncompressVerticalData(const uint8_t* pPayload, uint32_t pLength, int& sWidth, int& sHeight)
{
    return Decode(pPayload, pLength, sWidth, sHeight, true);
}

// Nothing is returned on refusal; the atlas is left as it was and, for a misfit or a damaged
// stream, a message is printed.
void BirchBitmap::UncompressHorizontalDataIntoAtlas(const uint8_t* pPayload, uint32_t pLength, int pWidth, int pHeight)
{
    DecodeIntoAtlas(pPayload, pLength, pWidth, pHeight, false);
}

void BirchBitmap::UncompressVerticalDataIntoAtlas(const uint8_t* pPayload, uint32_t pLength, int pWidth, int pHeight)
{
    DecodeIntoAtlas(pPayload, pLength, pWidth, pHeight, true);
}
