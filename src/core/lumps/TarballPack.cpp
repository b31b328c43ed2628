// Script-archive entry record.
#include "core/lumps/TarballPack.h"

#include <cstdlib>

// Initialize must run on a freshly allocated pack before DeleteThis can, since DeleteThis frees
// all three buffers and then the pack itself.
void TarballPack::Initialize()
{
    mPath = nullptr;
    mSourceLength = 0;
    mSource = nullptr;
    mCompiledLength = 0;
    mCompiledChunk = nullptr;
}

void TarballPack::DeleteThis(void* pPack)
{
    TarballPack* tPack = static_cast<TarballPack*>(pPack);
    if (!tPack) return;
    free(tPack->mPath);
    free(tPack->mSource);
    free(tPack->mCompiledChunk);
    free(tPack);
}
