// Script functions of the camera event.
#include "world/cutscenes/CameraEvent.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Lets scripts configure the camera event that is currently the active object. Each hook checks
// the argument count, fetches the active event through RootEvent::FetchActive with the camera type
// code, and passes it to a property table that picks the handler by name. The handlers receive the
// event as an untyped pointer, so Subject relies on that type check having been made first.
CameraEvent* Subject(void* pSubject)
{
    return static_cast<CameraEvent*>(pSubject);
}

int Set_MaxMoveSpeed(lua_State* L, void* pSubject)
{
    float tSpeed = 0.0f;
    // Stack slot 1 holds the property name, so values start at slot 2. A rejected value leaves the
    // old speed standing; a NaN must not get further, because it would pass the comparison with 1
    // in SetMaxMoveSpeed.
    if (!RootEvent::ReadFiniteArgument(L, 2, "CameraEvent_SetProperty", "Max Move Speed", tSpeed)) return 0;
    Subject(pSubject)->SetMaxMoveSpeed(tSpeed);
    return 0;
}

int Set_FocusActorID(lua_State* L, void* pSubject)
{
    // A negative number wraps to a large unsigned ID, and CameraEvent::Update casts it back to int
    // for the lookup.
    Subject(pSubject)->SetFocusActorByID(static_cast<unsigned int>(LuaArgInt(L, 2)));
    return 0;
}

int Set_FocusActorName(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetFocusActorByName(LuaArgString(L, 2));
    return 0;
}

int Set_FocusPosition(lua_State* L, void* pSubject)
{
    float tX = 0.0f;
    float tY = 0.0f;
    if (!RootEvent::ReadFiniteArgument(L, 2, "CameraEvent_SetProperty", "Focus Position x", tX)) return 0;
    // Both coordinates are read before either is stored, so a bad y leaves the previous focus
    // untouched.
    if (!RootEvent::ReadFiniteArgument(L, 3, "CameraEvent_SetProperty", "Focus Position y", tY)) return 0;
    Subject(pSubject)->SetFocusPoint(tX, tY);
    return 0;
}

int Get_Dummy(lua_State* L, void*)
{
    lua_pushinteger(L, 0);
    return 1;
}

int Hook_CameraEvent_SetProperty(lua_State* L)
{
    // Built once, on the first call. The count in each entry includes the property name: Focus
    // Position reads slots 2 and 3, hence 3.
    static const LuaPropertyTable xTable("CameraEvent_SetProperty", {
                                                                        { "Max Move Speed", 2, Set_MaxMoveSpeed },
                                                                        { "Focus Actor ID", 2, Set_FocusActorID },
                                                                        { "Focus Actor Name", 2, Set_FocusActorName },
                                                                        { "Focus Position", 3, Set_FocusPosition },
                                                                    });
    if (lua_gettop(L) < 1) return LuaArgError("CameraEvent_SetProperty");
    RootEvent* rEvent = RootEvent::FetchActive(CameraEvent::cxTypeCode);
    if (!rEvent) return LuaTypeError("CameraEvent_SetProperty");
    return xTable.Dispatch(L, rEvent);
}

int Hook_CameraEvent_GetProperty(lua_State* L)
{
    static const LuaPropertyTable xTable("CameraEvent_GetProperty", { { "Dummy", 1, Get_Dummy } });
    if (lua_gettop(L) < 1) return LuaArgError("CameraEvent_GetProperty");
    RootEvent* rEvent = RootEvent::FetchActive(CameraEvent::cxTypeCode);
    if (!rEvent) return LuaTypeError("CameraEvent_GetProperty");
    return xTable.Dispatch(L, rEvent);
}

const LuaFunctionEntry cxCameraEventFunctions[] = {
    { "CameraEvent_SetProperty", Hook_CameraEvent_SetProperty },
    { "CameraEvent_GetProperty", Hook_CameraEvent_GetProperty },
    { nullptr, nullptr },
};

} // namespace

void CameraEvent::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxCameraEventFunctions);
}
