// Loading screen: step counting and the expected-step phases.
#include "present/ui/LoadInterrupt.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "present/images/BirchBitmap.h"


LoadInterrupt::LoadInterrupt() = default;
LoadInterrupt::~LoadInterrupt() = default;

LoadInterrupt* LoadInterrupt::Fetch()
{
    return Global::Shared()->gLoadInterrupt;
}

void LoadInterrupt::Init()
{
    // The six screen images live in "Data/Loading.blf"; without them the screen never draws.
    mImagesComplete = false;
    BirchBitmap::xInterruptCall = LoadInterrupt::Interrupt;
}

void LoadInterrupt::Interrupt()
{
    if (LoadInterrupt* rInstance = Fetch()) rInstance->Call(false);
}

void LoadInterrupt::Call(bool pForce)
{
    DebugManager::PushPrint(false, "[LoadInterrupt] Begin\n");
    if (!mImagesComplete || mSuppressed || BirchBitmap::xSuppressInterrupt) {
        DebugManager::PopPrint("[LoadInterrupt] Suppressed\n");
        return;
    }
    mCallsSoFar++;
    const float tNow = GetGameTime();
    if (tNow - mLastRedrawTime < 0.01667f && !pForce) {
        DebugManager::PopPrint("[LoadInterrupt] Too Soon\n");
        return;
    }
    mLastRedrawTime = tNow;
    mFrameCounter++;
    DebugManager::PopPrint("[LoadInterrupt] Finished normally\n");
}

void LoadInterrupt::Reset(int pExpected)
{
    mFrameCounter = 0;
    mCallsSoFar = 0;
    mExpectedCalls = pExpected < 1 ? 1 : pExpected;
    mLastRedrawTime = GetGameTime();
}

void LoadInterrupt::Finish()
{
    // The closing redraw is not a loading step; take back only a count it really added.
    const int tBefore = mCallsSoFar;
    Call(true);
    if (mCallsSoFar > tBefore) mCallsSoFar--;
}

void LoadInterrupt::WaitForKeypress()
{
    if (LoadInterrupt* rInstance = Fetch()) rInstance->mAwaitingKeypress = true;
}

void LoadInterrupt::HookToLuaState(lua_State*)
{
}
