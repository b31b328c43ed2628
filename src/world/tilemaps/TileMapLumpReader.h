// A cursor over one tile-map lump in an archive's reader: every read stays inside the
// lump. The first read that would pass its end, or a count the caller finds too large,
// marks the cursor failed with the fault's text, and every later read gives zeros.
#pragma once
#include <cstdint>

class VirtualFile;

class TileMapLumpReader
{
public:
    // Reads from pFile's position; at most pBytes bytes belong to the lump.
    TileMapLumpReader(VirtualFile* pFile, int64_t pBytes);

    bool HasFailed() const { return mFault != nullptr; }
    // What went wrong first; null while nothing has.
    const char* GetFault() const { return mFault; }
    int64_t GetBytesLeft() const { return mBytesLeft; }

    uint8_t ReadU8();
    uint16_t ReadU16();
    int16_t ReadI16();
    float ReadFloat();
    // A string of one length byte and that many bytes, as a new string the caller
    // frees; null once the cursor has failed.
    char* ReadString();
    void SkipString();
    // Reads pCount signed 16-bit values into pTarget.
    void ReadI16Array(int16_t* pTarget, int64_t pCount);
    // Whether pCount items of at least pBytesEach bytes can still follow; when they
    // cannot, the cursor fails with pWhat as its fault.
    bool CheckCount(int64_t pCount, int64_t pBytesEach, const char* pWhat);
    void Fail(const char* pWhat);

private:
    bool Take(void* pDestination, int64_t pBytes);

    VirtualFile* mFile = nullptr;
    int64_t mBytesLeft = 0;
    const char* mFault = nullptr;
};
