// Script functions of the transition manager.
#include "present/transitions/TransitionManager.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "present/transitions/RootExecutor.h"

#include <cstring>

namespace {

// Lets scripts name a transition, set its fade speeds and start it. The executor travels by way of
// the data library's active object: TM_ExecTransition takes it from there and hands it to
// BeginTransition, while the fade speeds go straight to the transition manager and stay set for
// later transitions. Names that are not recognised are printed as errors, and the script carries
// on.
int Hook_TM_SetupTransition(lua_State* L)
{
    // The stack is pushed first, so the calling script pops it whatever happens.
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->PushActiveEntity();
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("TM_SetupTransition");
    const char* tKind = LuaArgString(L, 1);
    // "MapTarget" is the one kind scripts name; it builds nothing yet.
    if (tKind && !strcmp(tKind, "MapTarget")) return 0;
    DebugManager::ForcePrint("TM_SetupTransition: Error, cannot resolve %s with %i args\n", tKind ? tKind : "NULL", tArgs);
    return 0;
}

int Hook_TM_ExecutorSetProperty(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("TM_ExecutorSetProperty");
    const char* tProperty = LuaArgString(L, 1);
    // The count includes the property name, so both speeds must be given; "FadeSpeeds" with one
    // number falls through to the error print.
    if (tProperty && !strcmp(tProperty, "FadeSpeeds") && tArgs == 3) {
        if (TransitionManager* rTransitions = TransitionManager::Fetch()) {
            rTransitions->SetFadeSpeeds(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
        }
        return 0;
    }
    if (tProperty && !strcmp(tProperty, "Sample")) return 0;
    DebugManager::ForcePrint("TM_ExecutorSetProperty: Error, cannot resolve %s with %i args\n",
                             tProperty ? tProperty : "NULL", tArgs);
    return 0;
}

int Hook_TM_ExecTransition(lua_State*)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    TransitionManager* rTransitions = TransitionManager::Fetch();
    if (!rLibrary || !rTransitions) return 0;
    RootObject* rActive = rLibrary->GetActiveObject();
    // The type range is checked before the cast, and an active object that is no executor leaves
    // both the stack and the transition manager as they were.
    if (!rActive || rActive->GetType() < RootExecutor::cxTypeCodeFirst || rActive->GetType() > RootExecutor::cxTypeCodeLast) {
        return 0;
    }
    RootExecutor* rExecutor = dynamic_cast<RootExecutor*>(rActive);
    if (!rExecutor) return 0;
    // The executor comes off the active stack before ownership passes on, because the transition
    // manager deletes it after running it.
    rLibrary->PopActiveEntity();
    rTransitions->BeginTransition(rExecutor, true);
    return 0;
}

const LuaFunctionEntry cxTransitionFunctions[] = {
    { "TM_SetupTransition", Hook_TM_SetupTransition },
    { "TM_ExecutorSetProperty", Hook_TM_ExecutorSetProperty },
    { "TM_ExecTransition", Hook_TM_ExecTransition },
    { nullptr, nullptr },
};

} // namespace

void TransitionManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxTransitionFunctions);
}
