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
    bool Reserve(uint32_t pBytes);

    bool mUse8BitLengths = false;
    bool mLiberated = false;
    uint32_t mCapacity = 0;
    uint8_t* mData = nullptr;
    uint32_t mCursor = 0;
};
