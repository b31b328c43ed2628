// Script functions of the timer event.
#include "world/cutscenes/TimerEvent.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

TimerEvent* Subject(void* pSubject)
{
    return static_cast<TimerEvent*>(pSubject);
}

int Set_Timer(lua_State* L, void* pSubject)
{
    // The maximum stays as it was: after ("Timer", 10, 30), a call with ("Timer", 5) leaves 5 of
    // 30. A count of 0 or less makes the event complete at once.
    Subject(pSubject)->SetTicks(LuaArgInt(L, 2));
    return 0;
}

int Set_TimerMax(lua_State* L, void* pSubject)
{
    // Only the maximum is corrected, not the count: ("Timer", 5, 0) stores 5 ticks and a maximum
    // of 1.
    Subject(pSubject)->SetTicks(LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Get_Timer(lua_State* L, void* pSubject)
{
    // This is the count still to run, which an update lowers by one while it is above 0: set to 3,
    // it reads 1 after two updates.
    lua_pushinteger(L, Subject(pSubject)->GetTicks());
    return 1;
}

int Get_TimerMax(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetTicksMax());
    return 1;
}

int Hook_TimeEvent_SetProperty(lua_State* L)
{
    // Both entries share a name, and the argument count picks the handler: 2 sets the count alone,
    // 3 sets the maximum too.
    static const LuaPropertyTable xTable("TimeEvent_SetProperty", {
                                                                      { "Timer", 2, Set_Timer },
                                                                      { "Timer", 3, Set_TimerMax },
                                                                  });
    if (lua_gettop(L) < 1) return LuaArgError("TimeEvent_SetProperty");
    // Asks for the timer's own code rather than RootEvent's 5000, because the handlers cast the
    // subject to TimerEvent without a further check.
    RootEvent* rEvent = RootEvent::FetchActive(TimerEvent::cxTypeCode);
    if (!rEvent) return LuaTypeError("TimeEvent_SetProperty");
    return xTable.Dispatch(L, rEvent);
}

int Hook_TimeEvent_GetProperty(lua_State* L)
{
    static const LuaPropertyTable xTable("TimeEvent_GetProperty", {
                                                                      { "Timer", 1, Get_Timer },
                                                                      { "Timer Max", 1, Get_TimerMax },
                                                                  });
    if (lua_gettop(L) < 1) return LuaArgError("TimeEvent_GetProperty");
    RootEvent* rEvent = RootEvent::FetchActive(TimerEvent::cxTypeCode);
    if (!rEvent) return LuaTypeError("TimeEvent_GetProperty");
    return xTable.Dispatch(L, rEvent);
}

const LuaFunctionEntry cxTimerFunctions[] = {
    { "TimeEvent_SetProperty", Hook_TimeEvent_SetProperty },
    { "TimeEvent_GetProperty", Hook_TimeEvent_GetProperty },
    { nullptr, nullptr },
};

} // namespace

void TimerEvent::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxTimerFunctions);
}
