// Script functions of the actor event: the subject and one property per instruction.
#include "world/cutscenes/ActorEvent.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Lets scripts set up the active actor event through ActorEvent_SetProperty and read its subject
// through ActorEvent_GetProperty. Each hook checks for a property name, fetches the active event
// by type code, and lets a property table pick the handler by name and argument count. The handler
// gets the event as a void pointer, turns it back with Subject, and calls one method of
// ActorEvent. Setting a property only stores the instruction; the actor reacts later, when the
// event updates.
ActorEvent* Subject(void* pSubject)
{
    return static_cast<ActorEvent*>(pSubject);
}

int Set_SubjectID(lua_State* L, void* pSubject)
{
    // A negative number wraps in the unsigned ID, so -1 becomes 4294967295. An ID of 0 means no
    // subject, and the event then counts as complete.
    Subject(pSubject)->SetTarget(static_cast<unsigned int>(LuaArgInt(L, 2)));
    return 0;
}

int Set_SubjectName(lua_State* L, void* pSubject)
{
    // The name is looked up at once, so the actor must already exist when the script makes this
    // call.
    Subject(pSubject)->SetTargetByName(LuaArgString(L, 2));
    return 0;
}

int Set_FaceName(lua_State* L, void* pSubject)
{
    // Unlike the subject's name, this one is stored and looked up when the instruction runs, so
    // the target may be created later.
    Subject(pSubject)->SetFaceTowards(LuaArgString(L, 2));
    return 0;
}

int Set_FacePoint(lua_State* L, void* pSubject)
{
    // The two numbers are a direction with y growing downwards: (1, 0) faces right, (0, -1) up.
    Subject(pSubject)->SetFaceTowards(LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Set_TeleportTo(lua_State* L, void* pSubject)
{
    // Leaves the depth at its default of -1, which keeps the actor's collision depth.
    Subject(pSubject)->SetTeleportTo(LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Set_TeleportToDepth(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetTeleportTo(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4));
    return 0;
}

int Set_MoveTo(lua_State* L, void* pSubject)
{
    // Leaves the speed at its default of -1.
    Subject(pSubject)->SetMoveTo(LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Set_MoveToSpeed(lua_State* L, void* pSubject)
{
    float tSpeed = 0.0f;
    // The speed is checked before anything is stored, so a rejected value leaves the event with
    // its earlier instruction.
    if (!RootEvent::ReadFiniteArgument(L, 4, "ActorEvent_SetProperty", "Move To speed", tSpeed)) return 0;
    Subject(pSubject)->SetMoveTo(LuaArgInt(L, 2), LuaArgInt(L, 3), tSpeed);
    return 0;
}

int Set_MoveAmount(lua_State* L, void* pSubject)
{
    // The numbers are an amount to move by and not a destination as in "Move To".
    Subject(pSubject)->SetMoveAmount(LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Set_StopMoving(lua_State*, void* pSubject)
{
    Subject(pSubject)->SetStopMove();
    return 0;
}

int Set_SpecialFrame(lua_State* L, void* pSubject)
{
    // SetChangeSpecialFrame ignores a null name, so the event then keeps its earlier instruction.
    Subject(pSubject)->SetChangeSpecialFrame(LuaArgString(L, 2));
    return 0;
}

int Set_FlashwhiteNull(lua_State*, void* pSubject)
{
    // The same text that SetFlashwhite puts in for a null name, so both ways end in the same
    // reserve frame name.
    Subject(pSubject)->SetFlashwhite("NULL");
    return 0;
}

int Set_Flashwhite(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetFlashwhite(LuaArgString(L, 2));
    return 0;
}

int Set_ResetMoveTimer(lua_State*, void* pSubject)
{
    // When it runs, this sets the subject's auto-animate-fast flag and leaves it free to act again
    // in that tick.
    Subject(pSubject)->SetResetMoveTimer();
    return 0;
}

int Set_AutoDespawn(lua_State*, void* pSubject)
{
    Subject(pSubject)->SetAutoDespawn();
    return 0;
}

int Set_MoveToFacing(lua_State* L, void* pSubject)
{
    // Arguments 2 and 3 are the destination in pixels, 4 and 5 the direction to face: 160, 96, 0,
    // -1 walks to (160, 96) while facing up.
    Subject(pSubject)->SetMoveToFacing(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgInt(L, 5));
    return 0;
}

int Set_MoveToFacingSpeed(lua_State* L, void* pSubject)
{
    float tSpeed = 0.0f;
    // The speed comes last, after the facing, hence index 6 here and 4 in "Move To".
    if (!RootEvent::ReadFiniteArgument(L, 6, "ActorEvent_SetProperty", "Move To While Facing speed", tSpeed)) return 0;
    Subject(pSubject)->SetMoveToFacing(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgInt(L, 5), tSpeed);
    return 0;
}

int Set_MergeParty(lua_State*, void* pSubject)
{
    // The merge acts on the whole party, yet a subject must still be set: without one Update
    // returns early and the merge never starts.
    Subject(pSubject)->SetPartyMerge();
    return 0;
}

int Set_AutofoldParty(lua_State*, void* pSubject)
{
    Subject(pSubject)->SetPartyAutofold();
    return 0;
}

int Set_NegativeMoveTimer(lua_State* L, void* pSubject)
{
    // Shares its counter with the party merge, so setting one after the other replaces the count.
    Subject(pSubject)->SetDelayMoveTimer(LuaArgInt(L, 2));
    return 0;
}

int Get_SubjectID(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, static_cast<lua_Integer>(Subject(pSubject)->GetSubjectID()));
    return 1;
}

int Hook_ActorEvent_SetProperty(lua_State* L)
{
    // Built once, on the first call. The number in an entry counts all arguments including the
    // property name: "Face" with 2 takes a name, with 3 a direction. A new handler must read no
    // index above its number.
    static const LuaPropertyTable xTable("ActorEvent_SetProperty",
                                         {
                                             { "Subject ID", 2, Set_SubjectID },
                                             { "Subject Name", 2, Set_SubjectName },
                                             { "Face", 2, Set_FaceName },
                                             { "Face", 3, Set_FacePoint },
                                             { "Teleport To", 3, Set_TeleportTo },
                                             { "Teleport To", 4, Set_TeleportToDepth },
                                             { "Move To", 3, Set_MoveTo },
                                             { "Move To", 4, Set_MoveToSpeed },
                                             { "Move Amount", 3, Set_MoveAmount },
                                             { "Stop Moving", 1, Set_StopMoving },
                                             { "Special Frame", 2, Set_SpecialFrame },
                                             { "Flashwhite", 1, Set_FlashwhiteNull },
                                             { "Flashwhite", 2, Set_Flashwhite },
                                             { "Reset Move Timer", 1, Set_ResetMoveTimer },
                                             { "Auto Despawn", 1, Set_AutoDespawn },
                                             { "Move To While Facing", 5, Set_MoveToFacing },
                                             { "Move To While Facing", 6, Set_MoveToFacingSpeed },
                                             { "Merge Party", 1, Set_MergeParty },
                                             { "Autofold Party", 1, Set_AutofoldParty },
                                             { "Negative Move Timer", 2, Set_NegativeMoveTimer },
                                         });
    if (lua_gettop(L) < 1) return LuaArgError("ActorEvent_SetProperty");
    // The handlers cast without a check of their own, so the type has to be settled here, before
    // Dispatch.
    RootEvent* rEvent = RootEvent::FetchActive(ActorEvent::cxTypeCode);
    if (!rEvent) return LuaTypeError("ActorEvent_SetProperty");
    return xTable.Dispatch(L, rEvent);
}

int Hook_ActorEvent_GetProperty(lua_State* L)
{
    static const LuaPropertyTable xTable("ActorEvent_GetProperty", { { "Subject ID", 1, Get_SubjectID } });
    if (lua_gettop(L) < 1) return LuaArgError("ActorEvent_GetProperty");
    RootEvent* rEvent = RootEvent::FetchActive(ActorEvent::cxTypeCode);
    if (!rEvent) return LuaTypeError("ActorEvent_GetProperty");
    return xTable.Dispatch(L, rEvent);
}

// The pair of nulls marks the end of the table and must stay last.
const LuaFunctionEntry cxActorEventFunctions[] = {
    { "ActorEvent_SetProperty", Hook_ActorEvent_SetProperty },
    { "ActorEvent_GetProperty", Hook_ActorEvent_GetProperty },
    { nullptr, nullptr },
};

} // namespace

void ActorEvent::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxActorEventFunctions);
}
