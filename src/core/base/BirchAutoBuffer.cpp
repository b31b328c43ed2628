// Growing byte buffer: a size in 256-byte steps over a block that doubles, little-endian
// appends, length-prefixed strings.
#include "core/base/BirchAutoBuffer.h"

#include "core/base/Common.h"

#include <cstdlib>
#include <cstring>

namespace {
// Appends are little-endian whatever the host order.
template <typename T>
void StoreLittleEndian(uint8_t* pTarget, T pValue)
{
    uint64_t tBits = 0;
    memcpy(&tBits, &pValue, sizeof(T));
    for (size_t i = 0; i < sizeof(T); i++) pTarget[i] = static_cast<uint8_t>(tBits >> (8 * i));
}
}

BirchAutoBuffer::BirchAutoBuffer()
{
    KEST_MEMORY_HERE();
    mData = static_cast<uint8_t*>(kestmemoryalloc(cxGrowthStep));
    if (mData) {
        memset(mData, 0, cxGrowthStep);
        mCapacity = cxGrowthStep;
        mAllocated = cxGrowthStep;
    }
}

BirchAutoBuffer::~BirchAutoBuffer()
{
    if (!mLiberated) free(mData);
}

uint32_t BirchAutoBuffer::GetSize() const { return mLiberated ? 0 : mCapacity; }
uint32_t BirchAutoBuffer::GetCursor() const { return mLiberated ? 0 : mCursor; }
uint8_t* BirchAutoBuffer::GetRawData() const { return mLiberated ? nullptr : mData; }

uint8_t* BirchAutoBuffer::LiberateData()
{
    if (mLiberated) return nullptr;
    mLiberated = true;
    uint8_t* tData = mData;
    mData = nullptr;
    mCapacity = 0;
    mAllocated = 0;
    mCursor = 0;
    return tData;
}

void BirchAutoBuffer::Reinitialize()
{
    if (!mLiberated) return;
    KEST_MEMORY_HERE();
    mData = static_cast<uint8_t*>(kestmemoryalloc(cxGrowthStep));
    if (!mData) return;
    memset(mData, 0, cxGrowthStep);
    mCapacity = cxGrowthStep;
    mAllocated = cxGrowthStep;
    mCursor = 0;
    mLiberated = false;
}

bool BirchAutoBuffer::Grow(uint32_t pBytes)
{
    if (mLiberated || !mData) return false;
    const uint64_t tNeeded = static_cast<uint64_t>(mCursor) + pBytes;
    if (tNeeded < mCapacity) return true;

    // The block always keeps a spare byte past the cursor, so a text appended
    // without terminator and then AppendNull() is a terminated string.
    const uint64_t tNewCapacity = (tNeeded / cxGrowthStep + 1) * cxGrowthStep;
    if (tNewCapacity > UINT32_MAX) return false;
    if (tNewCapacity > mAllocated) {
        // The block at least doubles, so a long run of small appends moves the
        // buffer only a logarithmic number of times (and a large block is usually
        // remapped in place rather than copied).
        uint64_t tNewAllocation = static_cast<uint64_t>(mAllocated) * 2;
        if (tNewAllocation < tNewCapacity) tNewAllocation = tNewCapacity;
        if (tNewAllocation > UINT32_MAX) tNewAllocation = tNewCapacity;
        uint8_t* tGrown = static_cast<uint8_t*>(realloc(mData, tNewAllocation));
        if (!tGrown && tNewAllocation > tNewCapacity) {
            // No room to double: take only what this append needs, so that a buffer
            // can fill most of the free memory rather than half of it.
            tNewAllocation = tNewCapacity;
            tGrown = static_cast<uint8_t*>(realloc(mData, tNewAllocation));
        }
        if (!tGrown) {
            // A fresh block of the size needed through the tracked allocator, which
            // reports the failure.
            KEST_MEMORY_HERE();
            tGrown = static_cast<uint8_t*>(kestmemoryalloc(tNewAllocation));
            if (!tGrown) return false;
            memcpy(tGrown, mData, mCapacity);
            free(mData);
        }
        mData = tGrown;
        mAllocated = static_cast<uint32_t>(tNewAllocation);
    }
    // The bytes the size takes in are zeroed as it takes them in, so the block is
    // touched no further than the size reaches.
    memset(mData + mCapacity, 0, tNewCapacity - mCapacity);
    mCapacity = static_cast<uint32_t>(tNewCapacity);
    return true;
}

int BirchAutoBuffer::AppendVoidData(const void* pData, uint32_t pBytes)
{
    if (!pData || pBytes == 0 || !Reserve(pBytes)) return 0;
    memcpy(mData + mCursor, pData, pBytes);
    mCursor += pBytes;
    return static_cast<int>(pBytes);
}

int BirchAutoBuffer::AppendNull() { return AppendUInt8(0); }
int BirchAutoBuffer::AppendCharacter(char pValue) { return AppendUInt8(static_cast<uint8_t>(pValue)); }
int BirchAutoBuffer::AppendInt8(int8_t pValue) { return AppendUInt8(static_cast<uint8_t>(pValue)); }

int BirchAutoBuffer::AppendUInt8(uint8_t pValue)
{
    if (!Reserve(1)) return 0;
    mData[mCursor++] = pValue;
    return 1;
}

#define KEST_APPEND_LE(pType)                           \
    if (!Reserve(sizeof(pType))) return 0;              \
    StoreLittleEndian<pType>(mData + mCursor, pValue);  \
    mCursor += sizeof(pType);                           \
    return sizeof(pType);

int BirchAutoBuffer::AppendInt16(int16_t pValue) { KEST_APPEND_LE(int16_t) }
int BirchAutoBuffer::AppendUInt16(uint16_t pValue) { KEST_APPEND_LE(uint16_t) }
int BirchAutoBuffer::AppendInt32(int32_t pValue) { KEST_APPEND_LE(int32_t) }
int BirchAutoBuffer::AppendUInt32(uint32_t pValue) { KEST_APPEND_LE(uint32_t) }
int BirchAutoBuffer::AppendFloat(float pValue) { KEST_APPEND_LE(float) }

#undef KEST_APPEND_LE

int BirchAutoBuffer::AppendString(const char* pText)
{
    if (!pText || mLiberated) return 0;
    const size_t tLen = strlen(pText);
    if (tLen >= UINT32_MAX || !Reserve(static_cast<uint32_t>(tLen + 1))) return 0;
    memcpy(mData + mCursor, pText, tLen + 1);
    mCursor += static_cast<uint32_t>(tLen + 1);
    return static_cast<int>(tLen + 1);
}

int BirchAutoBuffer::AppendStringWithoutNull(const char* pText)
{
    if (!pText) return 0;
    const size_t tLen = strlen(pText);
    if (tLen >= UINT32_MAX) return 0;
    return AppendVoidData(pText, static_cast<uint32_t>(tLen));
}

int BirchAutoBuffer::AppendStringWithLen(const char* pText)
{
    if (!pText || mLiberated) return 0;
    // Longer texts are cut to what the prefix can hold.
    const size_t tMax = mUse8BitLengths ? 255 : 65535;
    const size_t tLen = strnlen(pText, tMax);
    const uint32_t tPrefix = mUse8BitLengths ? 1 : 2;
    if (!Reserve(tPrefix + static_cast<uint32_t>(tLen))) return 0;
    if (mUse8BitLengths) {
        AppendUInt8(static_cast<uint8_t>(tLen));
    } else {
        AppendUInt16(static_cast<uint16_t>(tLen));
    }
    if (tLen > 0) AppendVoidData(pText, static_cast<uint32_t>(tLen));
    return static_cast<int>(tPrefix + tLen);
}

int BirchAutoBuffer::AppendStringWithLen(const char* pText, const char* pFallback)
{
    if (pText) return AppendStringWithLen(pText);
    if (pFallback) return AppendStringWithLen(pFallback);
    return AppendStringWithLen("NOSTRING");
}

void BirchAutoBuffer::RemoveBytes(int pBytes)
{
    if (pBytes <= 0 || mLiberated || !mData) return;
    const uint32_t tBytes = static_cast<uint32_t>(pBytes) > mCursor ? mCursor : static_cast<uint32_t>(pBytes);
    memset(mData + mCursor - tBytes, 0, tBytes);
    mCursor -= tBytes;
}

void BirchAutoBuffer::Seek(int pDelta)
{
    if (mLiberated || mCapacity == 0) return;
    int64_t tTarget = static_cast<int64_t>(mCursor) + pDelta;
    if (tTarget < 0) tTarget = 0;
    if (tTarget > static_cast<int64_t>(mCapacity) - 1) tTarget = static_cast<int64_t>(mCapacity) - 1;
    mCursor = static_cast<uint32_t>(tTarget);
}
