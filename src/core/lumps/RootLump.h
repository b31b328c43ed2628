// One entry of a lump archive's table, and the record of a lump waiting to be written.
#pragma once
#include <cstdint>

struct RootLump
{
    bool mOwnsData;   // mData belongs to this record and is freed with it
    int64_t mOffset;  // position of the lump's first byte in the archive file
    char* mName;
    uint32_t mLength; // bytes of the lump, type tag included
    uint8_t* mData;   // the lump's bytes, or null when they are not held in memory

    // Owns nothing, offset 0, name "Unnamed Lump", length 0, no data.
    void Init();
};
