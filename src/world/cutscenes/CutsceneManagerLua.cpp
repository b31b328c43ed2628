// Script functions of the cutscene manager: creating events and driving parallel
// scripts. Words compare without regard to case.
#include "world/cutscenes/CutsceneManager.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "world/cutscenes/ActorEvent.h"
#include "world/cutscenes/AudioEvent.h"
#include "world/cutscenes/CameraEvent.h"
#include "world/cutscenes/RootEvent.h"
#include "world/cutscenes/TimerEvent.h"

#include <strings.h>

namespace {

// The kind of event a second argument asks for; a plain event for anything else.
RootEvent* MakeEvent(const char* pKind)
{
    if (pKind) {
        if (!strcasecmp(pKind, "Timer")) return new TimerEvent();
        if (!strcasecmp(pKind, "Actor")) return new ActorEvent();
        if (!strcasecmp(pKind, "Camera")) return new CameraEvent();
        if (!strcasecmp(pKind, "Audio")) return new AudioEvent();
    }
    // Also reached for a missing or unknown kind. Such an event counts as complete until it is
    // given a mode or a blocking flag, so left alone it simply leaves the queue.
    return new RootEvent();
}

// Makes the object active in place of the nothing that the push left.
void MakeActive(DataLibrary* pLibrary, RootObject* pObject)
{
    if (!pLibrary) return;
    // The pop comes before the push so that the stack keeps the depth the caller's push gave it.
    pLibrary->PopActiveEntity();
    pLibrary->PushActiveEntity(pObject);
}

int Hook_Cutscene_CreateEvent(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // Pushed before any check, so with a library present every return below leaves exactly one new
    // entry on the active stack: the created event, or an empty one after a bad call or a drop.
    if (rLibrary) rLibrary->PushActiveEntity();
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("Cutscene_CreateEvent");
    CutsceneManager* rManager = CutsceneManager::Fetch();
    if (!rManager) return 0;

    const char* rName = LuaArgString(L, 1);
    if (rName && !strcasecmp(rName, "DROPALLEVENTS")) {
        rManager->DropAllEvents();
        return 0;
    }
    if (rName && !strcasecmp(rName, "Blocker")) {
        MakeActive(rLibrary, rManager->CreateBlocker());
        return 0;
    }
    // The kind is read only with exactly two arguments; with three, a plain event is made.
    RootEvent* tEvent = MakeEvent(tArgs == 2 ? LuaArgString(L, 2) : nullptr);
    // Must precede RegisterEvent, which copies the event's name into the queue entry call. A null
    // name is ignored and the default stays.
    tEvent->SetName(rName);
    rManager->RegisterEvent(tEvent);
    MakeActive(rLibrary, tEvent);
    return 0;
}

int Hook_Cutscene_HandleParallel(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("Cutscene_HandleParallel");
    CutsceneManager* rManager = CutsceneManager::Fetch();
    const char* rAction = LuaArgString(L, 1);
    if (!rManager || !rAction) return 0;

    // Each action needs its exact argument count. "Suspend" without a name, for instance, matches
    // no branch and does nothing.
    if (!strcasecmp(rAction, "Create") && tArgs == 3) {
        rManager->CreateParallelScript(LuaArgString(L, 2), LuaArgString(L, 3));
    } else if (!strcasecmp(rAction, "Suspend") && tArgs == 2) {
        rManager->SuspendParallelScript(LuaArgString(L, 2));
    } else if (!strcasecmp(rAction, "Unsuspend") && tArgs == 2) {
        rManager->UnsuspendParallelScript(LuaArgString(L, 2));
    } else if (!strcasecmp(rAction, "Remove") && tArgs == 2) {
        rManager->RemoveParallelScript(LuaArgString(L, 2));
    } else if (!strcasecmp(rAction, "ClearAll") && tArgs == 1) {
        // Only raises a request; the packs are cleared at the end of the tick, since this call may
        // come from one of their own scripts.
        rManager->ClearParallelScripts();
    } else if (!strcasecmp(rAction, "SUSPENDTHIS") && tArgs == 1) {
        // Acted on after the running pack's update returns, so the rest of the script still
        // executes.
        rManager->SuspendActiveScript();
    } else if (!strcasecmp(rAction, "DELETETHIS") && tArgs == 1) {
        rManager->RemoveActiveScript();
    }
    return 0;
}

const LuaFunctionEntry cxCutsceneFunctions[] = {
    { "Cutscene_CreateEvent", Hook_Cutscene_CreateEvent },
    { "Cutscene_HandleParallel", Hook_Cutscene_HandleParallel },
    { nullptr, nullptr },
};

} // namespace

void CutsceneManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxCutsceneFunctions);
}
