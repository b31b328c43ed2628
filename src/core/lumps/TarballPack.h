// One script of a script archive: its path, its source and, once the Lua manager
// has compiled it, the binary chunk that loads without parsing.
#pragma once
#include <cstdint>

struct TarballPack
{
    char* mPath;              // "Data/Scripts/" followed by the lump's name
    uint32_t mSourceLength;
    uint8_t* mSource;         // not terminated
    int32_t mCompiledLength;
    uint8_t* mCompiledChunk;  // null while the source has not compiled

    void Initialize();
    static void DeleteThis(void* pPack);
};
