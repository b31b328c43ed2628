// The binary map lumps, converted into the same records the text map reader makes.
// Record counts come from the lump sizes, so reading never leaves a lump.
#include "firstperson/wad/WADFile.h"

#include "core/base/DebugManager.h"

#include <cstring>

namespace {

constexpr uint32_t cxVertexSize = 4;
constexpr uint32_t cxLinedefSize = 14;
constexpr uint32_t cxSidedefSize = 30;
constexpr uint32_t cxSectorSize = 26;

int16_t ReadI16(const uint8_t* pBytes)
{
    return static_cast<int16_t>(static_cast<uint16_t>(pBytes[0] | (pBytes[1] << 8)));
}

uint16_t ReadU16(const uint8_t* pBytes)
{
    return static_cast<uint16_t>(pBytes[0] | (pBytes[1] << 8));
}

// The records a lump holds whole; trailing bytes are ignored.
uint32_t RecordsIn(const WAD_Directory_Entry* pEntry, uint32_t pRecordSize)
{
    if (!pEntry || !pEntry->mData) return 0;
    return pEntry->mSize / pRecordSize;
}

void CopyName(char* pDestination, const uint8_t* pSource)
{
    memcpy(pDestination, pSource, 8);
    pDestination[8] = '\0';
}

} // namespace

void WADFile::LoadVertexData(WAD_Directory_Entry* pEntry)
{
    mVertices.clear();
    const uint32_t tCount = RecordsIn(pEntry, cxVertexSize);
    if (tCount < 1) return;
    mVertices.resize(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const uint8_t* rRecord = pEntry->mData.get() + i * cxVertexSize;
        UDMFVertex& rVertex = mVertices[i];
        rVertex.Initialize();
        rVertex.mX = ReadI16(rRecord);
        rVertex.mY = ReadI16(rRecord + 2);
    }
    for (UDMFVertex& rVertex : mVertices) rVertex.mY = -rVertex.mY;
    DebugManager::Print("Finished converting vertex data.\n");
}

void WADFile::LoadLinedefData(WAD_Directory_Entry* pEntry)
{
    mLinedefs.clear();
    const uint32_t tCount = RecordsIn(pEntry, cxLinedefSize);
    if (tCount < 1) return;
    mLinedefs.resize(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const uint8_t* rRecord = pEntry->mData.get() + i * cxLinedefSize;
        UDMFLinedef& rLine = mLinedefs[i];
        rLine.Initialize();
        // Vertex indices and the tag are unsigned; the sides are signed, so 65535 is -1.
        rLine.mV1 = ReadU16(rRecord);
        rLine.mV2 = ReadU16(rRecord + 2);
        rLine.mID = ReadU16(rRecord + 8);
        rLine.mSideFront = ReadI16(rRecord + 10);
        rLine.mSideBack = ReadI16(rRecord + 12);
    }
    DebugManager::Print("Finished converting linedef data.\n");
}

void WADFile::LoadSidedefData(WAD_Directory_Entry* pEntry)
{
    mSidedefs.clear();
    const uint32_t tCount = RecordsIn(pEntry, cxSidedefSize);
    if (tCount < 1) return;
    mSidedefs.resize(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const uint8_t* rRecord = pEntry->mData.get() + i * cxSidedefSize;
        UDMFSidedef& rSide = mSidedefs[i];
        rSide.Initialize();
        rSide.mOffsetX = ReadI16(rRecord);
        rSide.mOffsetY = ReadI16(rRecord + 2);
        CopyName(rSide.mTextureTop, rRecord + 4);
        CopyName(rSide.mTextureBottom, rRecord + 12);
        CopyName(rSide.mTextureMiddle, rRecord + 20);
        rSide.mSector = ReadI16(rRecord + 28);
    }
    DebugManager::Print("Finished converting sidedef data.\n");
}

void WADFile::LoadSectorData(WAD_Directory_Entry* pEntry)
{
    mSectors.clear();
    const uint32_t tCount = RecordsIn(pEntry, cxSectorSize);
    if (tCount < 1) return;
    mSectors.resize(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const uint8_t* rRecord = pEntry->mData.get() + i * cxSectorSize;
        UDMFSector& rSector = mSectors[i];
        rSector.Initialize();
        rSector.mHeightFloor = ReadI16(rRecord);
        rSector.mHeightCeiling = ReadI16(rRecord + 2);
        CopyName(rSector.mTextureFloor, rRecord + 4);
        CopyName(rSector.mTextureCeiling, rRecord + 12);
        rSector.mLightLevel = ReadI16(rRecord + 20);
        rSector.mSpecial = ReadI16(rRecord + 22);
        rSector.mID = ReadI16(rRecord + 24);
    }
    DebugManager::Print("Finished converting sector data.\n");
}
