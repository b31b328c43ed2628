// Initial values of a lump record.
#include "core/lumps/RootLump.h"

#include "core/base/Common.h"

void RootLump::Init()
{
    mOwnsData = false;
    mOffset = 0;
    mName = nullptr;
    ResetString(mName, "Unnamed Lump");
    mLength = 0;
    mData = nullptr;
}
