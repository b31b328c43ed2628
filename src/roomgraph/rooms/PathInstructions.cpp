// Path table entries.
#include "roomgraph/rooms/PathInstructions.h"

#include "core/base/Common.h"

#include <cstdlib>
#include <cstring>

// Keeps track of who frees an entry's moves. Reset must come first on fresh table memory, because
// ShareMoves, and CopyPathList through it, reads mOwnsMoves to decide whether to free.
void PathInstructions::Reset()
{
    mTargetName = nullptr;
    mMoves = nullptr;
    rTargetRoom = nullptr;
    mMoveCount = 0;
    mLength = -1;
    mOwnsMoves = false;
}

void PathInstructions::CopyPathList(int pCount, const int* pMoves)
{
    // The old list is freed before the copy, so pMoves must not point into this entry's own moves.
    ShareMoves(0, nullptr);
    if (pCount < 1 || !pMoves) return;
    KEST_MEMORY_HERE();
    int* tMoves = static_cast<int*>(kestmemoryalloc(sizeof(int) * static_cast<size_t>(pCount)));
    if (!tMoves) return;
    memcpy(tMoves, pMoves, sizeof(int) * static_cast<size_t>(pCount));
    mMoves = tMoves;
    mMoveCount = pCount;
    mOwnsMoves = true;
}

void PathInstructions::ShareMoves(int pCount, int* pMoves)
{
    if (mOwnsMoves) free(mMoves);
    mMoves = nullptr;
    mMoveCount = 0;
    mOwnsMoves = false;
    if (pCount < 1 || !pMoves) return;
    mMoves = pMoves;
    mMoveCount = pCount;
}
