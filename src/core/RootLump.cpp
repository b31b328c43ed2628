// Initial values of a lump record.
#include "core/RootLump.h"

#include "core/Common.h"

void RootLump::Init()
{
    mOwnsData = false;
    mOffset = 0;
    mName = nullptr;
    ResetString(mName, "Unnamed Lump");
    mLength = 0;
    mData = nullptr;
}
