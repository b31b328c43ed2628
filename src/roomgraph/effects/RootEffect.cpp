// Room effects: their strings, their script runs and their countdown.
#include "roomgraph/effects/RootEffect.h"

#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"

#include <cstdlib>
#include <strings.h>

RootEffect::RootEffect()
{
    mType = cxTypeCode;
}

RootEffect::~RootEffect()
{
    free(mDisplayName);
    free(mScriptPath);
    free(mOwningRoomName);
    // The effect may still be on the active stack; its entries are dropped so that no later script
    // call reaches a destroyed object.
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->ForgetActiveEntity(this);
}

bool RootEffect::IsOfType(int pCode)
{
    return pCode == cxTypeCode || RootEntity::IsOfType(pCode);
}

void RootEffect::SetDisplayName(const char* pName)
{
    ResetString(mDisplayName, pName);
}

void RootEffect::SetOwningRoom(const char* pName)
{
    ResetString(mOwningRoomName, pName);
}

void RootEffect::SetScriptPath(const char* pPath)
{
    if (pPath && !strcasecmp(pPath, "Null")) pPath = nullptr;
    ResetString(mScriptPath, pPath);
}

void RootEffect::RunScript(int pReason)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!mScriptPath || !rLua) return;
    // The script may replace or clear the path while it runs.
    char* tPath = InitializeString("%s", mScriptPath);
    // A counter and not a flag, because a script can cause another run of the same effect. In a
    // nested run it goes 1, 2, 1, 0, and IsRunning stays true until the outermost run ends.
    mRunDepth++;
    rLua->PushExecPop(this, tPath, 1, "N", static_cast<double>(pReason));
    mRunDepth--;
    free(tPath);
}

void RootEffect::RespondToBoot()
{
    RunScript(cxReasonBoot);
}

void RootEffect::Update()
{
    if (!mScriptPath) {
        SetSelfDestruct(true);
        return;
    }
    // Counted down without going past the lowest integer.
    if (mTurnsLeft > -1) mTurnsLeft--;
    else mTurnsLeft = -1;
    if (mTurnsLeft < 0) {
        SetSelfDestruct(true);
        return;
    }
    RunScript(cxReasonPulse);
}

void RootEffect::RespondToSelfDestruct()
{
    RunScript(cxReasonDestruct);
    // Dropped after the last run, so RunScript does nothing from here on unless a new path is set.
    free(mScriptPath);
    mScriptPath = nullptr;
}
