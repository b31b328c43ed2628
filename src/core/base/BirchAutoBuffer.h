// A growing byte buffer into which writers append typed little-endian values and
// strings; save files, table snapshots and caches are assembled here and written out.
#pragma once
#include <cstdint>

class BirchAutoBuffer
{
public:
    static constexpr uint32_t cxGrowthStep = 256;

    BirchAutoBuffer();
    ~BirchAutoBuffer();
    BirchAutoBuffer(const BirchAutoBuffer&) = delete;
    BirchAutoBuffer& operator=(const BirchAutoBuffer&) = delete;

    // Capacity, bytes written and the block; 0, 0 and null once liberated.
    uint32_t GetSize() const;
    uint32_t GetCursor() const;
    uint8_t* GetRawData() const;

    // Hands the block to the caller, who frees it. The buffer then ignores every
    // append until Reinitialize(). Null when already liberated.
    uint8_t* LiberateData();
    void Reinitialize();

    void Set8BitsForStringLengths(bool pFlag) { mUse8BitLengths = pFlag; }

    // Every append returns the number of bytes written (0 when nothing was).
    int AppendVoidData(const void* pData, uint32_t pBytes);
    int AppendNull();
    int AppendCharacter(char pValue);
    int AppendInt8(int8_t pValue);
    int AppendUInt8(uint8_t pValue);
    int AppendInt16(int16_t pValue);
    int AppendUInt16(uint16_t pValue);
    int AppendInt32(int32_t pValue);
    int AppendUInt32(uint32_t pValue);
    int AppendFloat(float pValue);
    int AppendString(const char* pText);
    int AppendStringWithoutNull(const char* pText);
    int AppendStringWithLen(const char* pText);
    int AppendStringWithLen(const char* pText, const char* pFallback);

    void RemoveBytes(int pBytes);
    void Seek(int pDelta);

private:
    // Makes room for pBytes more bytes past the cursor, keeping one byte to spare.
    // Every append asks, so the common answer is given here without a call.
    bool Reserve(uint32_t pBytes)
    {
        if (!mLiberated && mData && static_cast<uint64_t>(mCursor) + pBytes < mCapacity) return true;
        return Grow(pBytes);
    }
    // Raises the size in steps until pBytes more fit, growing the block when it must.
    bool Grow(uint32_t pBytes);

    bool mUse8BitLengths = false;
    bool mLiberated = false;
    // The size the buffer reports, in 256-byte steps; the block behind it is
    // mAllocated bytes, grown by doubling so that long writes copy each byte a
    // bounded number of times. Bytes between mCapacity and mAllocated are not yet
    // set; each is zeroed when the size takes it in.
    uint32_t mCapacity = 0;
    uint32_t mAllocated = 0;
    uint8_t* mData = nullptr;
    uint32_t mCursor = 0;
};
