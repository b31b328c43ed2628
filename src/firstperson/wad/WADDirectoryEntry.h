// One lump of the merged directory of the map files, with its whole data.
#pragma once
#include <cstdint>
#include <memory>

struct WAD_Directory_Entry
{
    // The lump lies in a flat run (between a flat start marker and "F_END").
    bool mIsFlat = false;
    // The level slot 0..31 the lump belongs to; negative for none, -2 for lumps of a
    // merged file met before its first level marker.
    int8_t mLevelTag = -1;
    uint32_t mFilePos = 0;
    uint32_t mSize = 0;
    // As stored, zero-padded and always terminated.
    char mName[9] = {};
    // The whole lump; null when the size is 0. The lumps of one file share the block
    // the file was read into, which lives while any of them does.
    std::shared_ptr<uint8_t[]> mData;
};
