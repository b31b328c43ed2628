/*
 * Stores a move's frames in two parallel arrays, tick counts and image pointers, which
 * AllocateFrames replaces together. It must run before SetFrame, which ignores an index outside
 * the allocated count. Only the pointer array is freed here, not the bitmaps it refers to.
 */
#include "minigames/dance/DAvaVurovMove.h"

#include "core/data/DataLibrary.h"

#include <cstdlib>

DAvaVurovMove::~DAvaVurovMove()
{
    AllocateFrames(0);
}

void DAvaVurovMove::DeleteThis(void* pMove)
{
    delete static_cast<DAvaVurovMove*>(pMove);
}

// Earlier frames are discarded, not copied. New entries start with 0 ticks and a null image, and
// if either allocation fails the move ends up empty.
void DAvaVurovMove::AllocateFrames(int pCount)
{
    free(mFrameTicks);
    free(rFrameImages);
    mFrameTicks = nullptr;
    rFrameImages = nullptr;
    mFrameCount = 0;
    if (pCount < 1) return;
    mFrameTicks = static_cast<int*>(calloc(static_cast<size_t>(pCount), sizeof(int)));
    rFrameImages = static_cast<BirchBitmap**>(calloc(static_cast<size_t>(pCount), sizeof(BirchBitmap*)));
    if (!mFrameTicks || !rFrameImages) {
        AllocateFrames(0);
        return;
    }
    mFrameCount = pCount;
}

void DAvaVurovMove::SetFrame(int pIndex, const char* pImagePath, int pTicks)
{
    if (pIndex < 0 || pIndex >= mFrameCount || !pImagePath || pTicks < 1) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    mFrameTicks[pIndex] = pTicks;
    rFrameImages[pIndex] = rLibrary ? rLibrary->GetBitmap(pImagePath) : nullptr;
}

int DAvaVurovMove::GetFrameTicks(int pIndex) const
{
    // For an empty move, -1 makes the dancer's tick test pass at once, sending it back to idle.
    if (pIndex < 0 || pIndex >= mFrameCount) return -1;
    return mFrameTicks[pIndex];
}

BirchBitmap* DAvaVurovMove::GetImage(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mFrameCount) return nullptr;
    return rFrameImages[pIndex];
}
