// The geometry cache's polygon and lightmap records: corners with their texture and
// lightmap coordinates and the texture's slot, read back from GL where needed.
#include "core/base/BirchAutoBuffer.h"
#include "core/files/VirtualFile.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/world/WorldPolygon.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstring>

namespace {

// Corners after the first that one fan piece can carry.
constexpr int cxPieceSpan = WorldPolygon::cxMaxRecordCorners - 1;

// One corner takes seven floats, 28 bytes, in this order: position x, y, z, texture u, v, lightmap
// u, v. AppendCorner and ReadFromFile both rely on this order, so a change to one needs the same
// change in the other.
constexpr int cxFloatsPerCorner = 7;

// The corner must exist in all three arrays. The third value of the lightmap coordinate, the
// distance to the nearest texel centre, is not written, so it is lost on a round trip.
void AppendCorner(BirchAutoBuffer* pBuffer, const WorldPolygon& pPolygon, int pCorner)
{
    const Point3D& rPoint = pPolygon.mPoints[pCorner];
    const Point3D& rTex = pPolygon.mTexCoords[pCorner];
    const Point3D& rLight = pPolygon.mLightmapCoords[pCorner];
    const float tValues[cxFloatsPerCorner] = {rPoint.mX, rPoint.mY, rPoint.mZ, rTex.mX, rTex.mY, rLight.mX, rLight.mY};
    for (float tValue : tValues) pBuffer->AppendFloat(tValue);
}

} // namespace

// Must agree with the loop in WriteToBuffer, because one lightmap record is written for each
// polygon record. A full piece carries 253 triangles, so the formula is the triangle count divided
// by 253, rounded up: 256 corners give 254 triangles and (254 + 252) / 253 = 2 records. An empty
// polygon still counts as one.
int WorldPolygon::GetRecordCount() const
{
    if (mPointCount <= cxMaxRecordCorners) return 1;
    // Each piece shares corner 0 and its first corner with the piece before.
    return (mPointCount - 2 + cxPieceSpan - 2) / (cxPieceSpan - 1);
}

// Writing also refreshes mIsSky and mTextureSlot from the owner. Without an owner the polygon is
// no sky and gets slot -1.
void WorldPolygon::WriteToBuffer(const WADFile* pOwner, BirchAutoBuffer* pBuffer, bool)
{
    if (!pBuffer) return;
    mIsSky = pOwner && pOwner->IsSkyTexture(rTexture);
    int16_t tSlot = -1;
    if (mIsSky) tSlot = -2;
    else if (pOwner) tSlot = static_cast<int16_t>(pOwner->GetIndexOfCompressedTexture(rTexture));
    mTextureSlot = tSlot;

    // A polygon that fits goes out whole: a quad takes 1 + 4 * 28 + 2 = 115 bytes, and an empty
    // polygon just the count and the slot.
    if (mPointCount <= cxMaxRecordCorners) {
        pBuffer->AppendUInt8(static_cast<uint8_t>(mPointCount));
        for (int i = 0; i < mPointCount; i++) AppendCorner(pBuffer, *this, i);
        pBuffer->AppendInt16(tSlot);
        return;
    }
    // A count past one byte would wrap: the polygon goes out as a fan of pieces,
    // each corner 0 followed by a run of neighbouring corners.
    int tStart = 1;
    // Runs while at least two corners are left from tStart on, since with corner 0 they make one
    // more triangle.
    while (tStart < mPointCount - 1) {
        // With 256 corners the first piece runs from 1 to 254 and the second from 254 to 255,
        // where the last corner cuts it short.
        const int tEnd = tStart + cxPieceSpan - 1 < mPointCount - 1 ? tStart + cxPieceSpan - 1 : mPointCount - 1;
        // The run holds tEnd - tStart + 1 corners and corner 0 adds one, so a full piece has 255,
        // the most the byte can hold.
        pBuffer->AppendUInt8(static_cast<uint8_t>(tEnd - tStart + 2));
        AppendCorner(pBuffer, *this, 0);
        for (int i = tStart; i <= tEnd; i++) AppendCorner(pBuffer, *this, i);
        pBuffer->AppendInt16(tSlot);
        // The next piece starts on this piece's last corner; starting one later would lose the
        // triangle between the two pieces.
        tStart = tEnd;
    }
}

// Leaves the bitmap bound and the pack alignment at 1. A null or empty bitmap gives an empty array
// without a GL call.
void ReadBackTexture(const BirchBitmap* pBitmap, std::vector<uint8_t>& rPixels)
{
    const int tWidth = pBitmap ? pBitmap->GetWidth() : 0;
    const int tHeight = pBitmap ? pBitmap->GetHeight() : 0;
    const size_t tBytes = static_cast<size_t>(tWidth > 0 ? tWidth : 0) * static_cast<size_t>(tHeight > 0 ? tHeight : 0) * 4;
    // The array always ends up at the bitmap's own size, and zeroing it first covers the texels
    // that GL does not hold.
    rPixels.assign(tBytes, 0);
    if (tBytes == 0) return;
    pBitmap->Bind();
    // GL may hold a larger (padded) image than the bitmap's own size.
    GLint tGLWidth = 0, tGLHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tGLWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &tGLHeight);
    if (tGLWidth < 1 || tGLHeight < 1) return;
    // glGetTexImage writes the whole level and takes no buffer size, so the buffer follows GL's
    // size and not the bitmap's.
    std::vector<uint8_t> tWhole(static_cast<size_t>(tGLWidth) * static_cast<size_t>(tGLHeight) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tWhole.data());
    const int tRows = tHeight < tGLHeight ? tHeight : tGLHeight;
    const int tColumns = tWidth < tGLWidth ? tWidth : tGLWidth;
    // The two images can differ in row length, so rows are copied singly. For a 5 x 3 bitmap held
    // as 8 x 4, row 1 is read from byte 32 and written to byte 20.
    for (int tRow = 0; tRow < tRows; tRow++)
        memcpy(&rPixels[static_cast<size_t>(tRow) * tWidth * 4], &tWhole[static_cast<size_t>(tRow) * tGLWidth * 4],
               static_cast<size_t>(tColumns) * 4);
}

void WorldPolygon::WriteLightmapToBuffer(BirchAutoBuffer* pBuffer, std::vector<uint8_t>& rPixels)
{
    if (!pBuffer) return;
    const int tRecords = GetRecordCount();
    const int tWidth = mLightmap ? mLightmap->GetWidth() : 0;
    const int tHeight = mLightmap ? mLightmap->GetHeight() : 0;
    // Without a lightmap each record is still written, as a width and height of 0, so that
    // lightmap records stay in step with polygon records.
    if (tWidth < 1 || tHeight < 1) {
        for (int i = 0; i < tRecords; i++) {
            pBuffer->AppendInt16(0);
            pBuffer->AppendInt16(0);
        }
        return;
    }
    // Read back once, before the loop: each piece of a split polygon repeats the same whole
    // lightmap, as its corners keep their original lightmap coordinates.
    ReadBackTexture(mLightmap, rPixels);
    for (int i = 0; i < tRecords; i++) {
        pBuffer->AppendInt16(static_cast<int16_t>(tWidth));
        pBuffer->AppendInt16(static_cast<int16_t>(tHeight));
        pBuffer->AppendVoidData(rPixels.data(), static_cast<uint32_t>(rPixels.size()));
    }
}

// Allocates a new pixel array on each call; a loop over many polygons does better to pass its own
// to the other overload.
void WorldPolygon::WriteLightmapToBuffer(BirchAutoBuffer* pBuffer)
{
    std::vector<uint8_t> tPixels;
    WriteLightmapToBuffer(pBuffer, tPixels);
}

bool WorldPolygon::ReadFromFile(VirtualFile* pFile)
{
    if (!pFile || pFile->GetRemainingBytes() < 1) return false;
    const int64_t tStart = pFile->GetCurPosition();
    uint8_t tCount = 0;
    pFile->Read(&tCount, 1, 1);
    // The count byte is already consumed, so this covers the rest of the record: for 4 corners, 4
    // * 28 + 2 = 114 bytes.
    const int64_t tNeeded = static_cast<int64_t>(tCount) * cxFloatsPerCorner * 4 + 2;
    if (pFile->GetRemainingBytes() < tNeeded) {
        pFile->Seek(tStart);
        return false;
    }
    // The whole record in one read; the floats are little-endian in the file.
    std::vector<uint8_t> tRecord(static_cast<size_t>(tCount) * cxFloatsPerCorner * 4);
    if (!tRecord.empty()) pFile->Read(tRecord.data(), 1, tRecord.size());
    std::vector<float> tValues(static_cast<size_t>(tCount) * cxFloatsPerCorner);
    for (size_t i = 0; i < tValues.size(); i++) {
        const uint8_t* rBytes = &tRecord[i * 4];
        // Building the number from single bytes gives the same bits on any host byte order; memcpy
        // then moves them into the float unchanged.
        const uint32_t tBits = static_cast<uint32_t>(rBytes[0]) | (static_cast<uint32_t>(rBytes[1]) << 8) |
                               (static_cast<uint32_t>(rBytes[2]) << 16) | (static_cast<uint32_t>(rBytes[3]) << 24);
        memcpy(&tValues[i], &tBits, 4);
    }
    uint8_t tSlotBytes[2];
    pFile->Read(tSlotBytes, 1, 2);
    // Checked before Allocate, so a bad record leaves the polygon as it was and the file back at
    // the count byte.
    for (float tValue : tValues) {
        if (!std::isfinite(tValue)) {
            pFile->Seek(tStart);
            return false;
        }
    }
    Allocate(tCount);
    // Loops over mPointCount, not tCount: Allocate leaves no corners for a count of 2 or less,
    // though the file has moved past them.
    for (int i = 0; i < mPointCount; i++) {
        const float* rCorner = &tValues[static_cast<size_t>(i) * cxFloatsPerCorner];
        mPoints[i].Set(rCorner[0], rCorner[1], rCorner[2]);
        mTexCoords[i].Set(rCorner[3], rCorner[4], 0.0f);
        mLightmapCoords[i].Set(rCorner[5], rCorner[6], 0.0f);
    }
    // Joined as unsigned first, then taken as signed: bytes 254 and 255 give 65534, which becomes
    // -2, the sky. Only the slot is restored here; rTexture and mIsSky are not set from it.
    mTextureSlot = static_cast<int16_t>(static_cast<uint16_t>(tSlotBytes[0] | (tSlotBytes[1] << 8)));
    return true;
}
