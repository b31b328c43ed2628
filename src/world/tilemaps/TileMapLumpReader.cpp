// The bounded cursor the tile-map readers take their fields from.
#include "world/tilemaps/TileMapLumpReader.h"

#include "core/base/Common.h"
#include "core/files/VirtualFile.h"

#include <cstdlib>
#include <cstring>

// A null file fails the cursor at once, so Take returns before it would touch mFile. A negative
// length counts as zero.
TileMapLumpReader::TileMapLumpReader(VirtualFile* pFile, int64_t pBytes)
{
    mFile = pFile;
    mBytesLeft = pBytes > 0 ? pBytes : 0;
    if (!mFile) Fail("there is no reader");
}

// Keeps the first fault only. The text is stored by pointer, so it must outlive the cursor, as a
// string literal does.
void TileMapLumpReader::Fail(const char* pWhat)
{
    if (!mFault) mFault = pWhat ? pWhat : "it is malformed";
    mBytesLeft = 0;
}

// pBytes must not be negative, and pDestination must have room for all of it even on failure,
// because it is then filled with zeros.
bool TileMapLumpReader::Take(void* pDestination, int64_t pBytes)
{
    if (mFault || pBytes > mBytesLeft) {
        Fail("it ends in the middle of a field");
        memset(pDestination, 0, static_cast<size_t>(pBytes));
        return false;
    }
    mFile->Read(pDestination, 1, static_cast<size_t>(pBytes));
    mBytesLeft -= pBytes;
    // The lump's length comes from the directory; a file shorter than that shows here.
    if (mFile->IsEndOfData()) {
        Fail("the archive ends inside it");
        return false;
    }
    return true;
}

uint8_t TileMapLumpReader::ReadU8()
{
    uint8_t tValue = 0;
    Take(&tValue, 1);
    return tValue;
}

uint16_t TileMapLumpReader::ReadU16()
{
    uint8_t tBytes[2] = {0, 0};
    Take(tBytes, 2);
    // The low byte comes first: 0x34 then 0x12 gives 0x1234.
    return static_cast<uint16_t>(tBytes[0] | (tBytes[1] << 8));
}

int16_t TileMapLumpReader::ReadI16()
{
    return static_cast<int16_t>(ReadU16());
}

float TileMapLumpReader::ReadFloat()
{
    uint8_t tBytes[4] = {0, 0, 0, 0};
    Take(tBytes, 4);
    // The top byte is widened before its shift because 0x80 or more would overflow a signed int.
    const uint32_t tBits = tBytes[0] | (tBytes[1] << 8) | (tBytes[2] << 16) | (static_cast<uint32_t>(tBytes[3]) << 24);
    float tValue = 0.0f;
    memcpy(&tValue, &tBits, sizeof(tValue));
    return tValue;
}

char* TileMapLumpReader::ReadString()
{
    const uint8_t tLength = ReadU8();
    if (mFault) return nullptr;
    // Checked before allocating. A length of zero still returns an allocated empty string, so null
    // means failure only.
    if (tLength > mBytesLeft) {
        Fail("a string runs past its end");
        return nullptr;
    }
    KEST_MEMORY_HERE();
    char* tString = static_cast<char*>(kestmemoryalloc(tLength + 1u));
    if (!tString) {
        Fail("memory ran out");
        return nullptr;
    }
    if (!Take(tString, tLength)) {
        free(tString);
        return nullptr;
    }
    tString[tLength] = '\0';
    return tString;
}

void TileMapLumpReader::SkipString()
{
    free(ReadString());
}

void TileMapLumpReader::ReadI16Array(int16_t* pTarget, int64_t pCount)
{
    if (pCount <= 0) return;
    // Dividing the bytes left avoids overflow from doubling pCount; 9 bytes left allow 4 values.
    if (mFault || pCount > mBytesLeft / 2) {
        Fail("its grid runs past its end");
        memset(pTarget, 0, static_cast<size_t>(pCount) * 2);
        return;
    }
    if (!Take(pTarget, pCount * 2)) return;
    // The lump is little-endian; so is every machine the engine is built for, but the
    // order is fixed here rather than assumed.
    uint8_t* tBytes = reinterpret_cast<uint8_t*>(pTarget);
    for (int64_t i = 0; i < pCount; i++) {
        // Both bytes are read before the value overwrites them in place.
        const uint16_t tValue = static_cast<uint16_t>(tBytes[i * 2] | (tBytes[i * 2 + 1] << 8));
        memcpy(&pTarget[i], &tValue, 2);
    }
}

// Consumes nothing. With 12 bytes left and 5 per item, a count of 2 passes and 3 fails.
bool TileMapLumpReader::CheckCount(int64_t pCount, int64_t pBytesEach, const char* pWhat)
{
    if (mFault) return false;
    if (pCount < 0 || (pBytesEach > 0 && pCount > mBytesLeft / pBytesEach)) {
        Fail(pWhat);
        return false;
    }
    return true;
}
