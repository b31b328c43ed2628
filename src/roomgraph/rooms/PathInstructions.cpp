// Path table entries.
#include "roomgraph/rooms/PathInstructions.h"

#include "core/base/Common.h"

#include <cstdlib>
#include <cstring>

void PathInstructions::Reset()
{
    mTargetName = nullptr;
    mMoveCount = 0;
    mMoves = nullptr;
    mLength = -1;
    rTargetRoom = nullptr;
}

void PathInstructions::CopyPathList(int pCount, const int* pMoves)
{
    free(mMoves);
    mMoves = nullptr;
    mMoveCount = 0;
    if (pCount < 1 || !pMoves) return;
    KEST_MEMORY_HERE();
    mMoves = static_cast<int*>(kestmemoryalloc(sizeof(int) * static_cast<size_t>(pCount)));
    if (!mMoves) return;
    memcpy(mMoves, pMoves, sizeof(int) * static_cast<size_t>(pCount));
    mMoveCount = pCount;
}
