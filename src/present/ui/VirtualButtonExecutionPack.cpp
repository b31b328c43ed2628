// Button execution pack: set-up and deletion.
#include "present/ui/VirtualButtonExecutionPack.h"

#include <cstdlib>

// Sets a pack's fields to empty defaults and later releases it with free, so the record and its
// script path must both come from malloc-style allocation.
void VirtualButtonExecutionPack::Initialize()
{
    mPriority = 0;
    mIsLuaExec = false;
    mScriptPath = nullptr;
    mArgument = 0.0f;
    mSecondFlag = false;
    rExtra = nullptr;
}

void VirtualButtonExecutionPack::DeleteThis(void* pPack)
{
    VirtualButtonExecutionPack* rPack = static_cast<VirtualButtonExecutionPack*>(pPack);
    if (!rPack) return;
    free(rPack->mScriptPath);
    free(rPack);
}
