// Script functions of the event base: its execution modes, the completion signal
// and its data list.
#include "world/cutscenes/RootEvent.h"

#include "core/base/DataList.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

#include <cfloat>
#include <cmath>
#include <strings.h>

// Reads through lua_tonumber, which gives 0 for a value that is neither a number nor a numeric
// string, so such an argument passes as a valid 0. When the result is false, sValue keeps what the
// caller had in it.
bool RootEvent::ReadFiniteArgument(lua_State* L, int pIndex, const char* pFunction, const char* pWhat, float& sValue)
{
    const double tValue = lua_tonumber(L, pIndex);
    if (!std::isfinite(tValue)) {
        DebugManager::ForcePrint("%s: Failed, %s is not a finite number.\n", pFunction, pWhat);
        return false;
    }
    // Converting a double beyond float's range is undefined, so the bounds are tested while the
    // value is still a double: 1e300 stores FLT_MAX and -1e300 stores -FLT_MAX.
    if (tValue > static_cast<double>(FLT_MAX)) sValue = FLT_MAX;
    else if (tValue < -static_cast<double>(FLT_MAX)) sValue = -FLT_MAX;
    else sValue = static_cast<float>(tValue);
    return true;
}

namespace {

RootEvent* Subject(void* pSubject)
{
    return static_cast<RootEvent*>(pSubject);
}

int Set_ScriptExec(lua_State* L, void* pSubject)
{
    // The script runs before this call returns, so it may call the REvent functions itself while
    // this one is still in progress.
    Subject(pSubject)->SetScriptExecutionMode(LuaArgString(L, 2));
    return 0;
}

int Set_InstructionExec(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetInstructionExecutionMode(LuaArgString(L, 2));
    return 0;
}

const LuaPropertyTable& SetTable()
{
    // Built on the first call and kept. The number counts the property name as well, so
    // REvent_SetProperty("ScriptExec", path) matches 2 and the handlers read their value at index
    // 2.
    static const LuaPropertyTable xTable("REvent_SetProperty", {
                                                                   { "ScriptExec", 2, Set_ScriptExec },
                                                                   { "InstructionExec", 2, Set_InstructionExec },
                                                               });
    return xTable;
}

int Hook_REvent_SetProperty(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("REvent_SetProperty");
    // The completion signal needs no event: the script of the running event sends it.
    const char* rProperty = LuaArgString(L, 1);
    // The signal counts only as a lone argument, in upper or lower case; with a second argument
    // the name goes on to the table like other properties. The flag is shared by all events, so
    // one raised outside an update is lost when the next update clears it.
    if (tArgs == 1 && rProperty && !strcasecmp(rProperty, "Script Complete")) {
        RootEvent::xIsScriptComplete = true;
        return 0;
    }
    RootEvent* rEvent = RootEvent::FetchActive(RootEvent::cxTypeCode);
    if (!rEvent) return LuaTypeError("REvent_SetProperty");
    return SetTable().Dispatch(L, rEvent);
}

int Get_Dummy(lua_State* L, void*)
{
    lua_pushinteger(L, 0);
    return 1;
}

const LuaPropertyTable& GetTable()
{
    static const LuaPropertyTable xTable("REvent_GetProperty", { { "Dummy", 1, Get_Dummy } });
    return xTable;
}

int Hook_REvent_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("REvent_GetProperty");
    RootEvent* rEvent = RootEvent::FetchActive(RootEvent::cxTypeCode);
    if (!rEvent) return LuaTypeError("REvent_GetProperty");
    return GetTable().Dispatch(L, rEvent);
}

// Runs one data-list function on the active event's own list; the active object and
// the stack are as they were afterwards.
int RunOnEventData(lua_State* L, const char* pFunction, lua_CFunction pDataFunction)
{
    RootEvent* rEvent = RootEvent::FetchActive(RootEvent::cxTypeCode);
    if (!rEvent) return LuaTypeError(pFunction);
    // Makes the event's list the active one, so the plain DataList functions work on it with the
    // script's arguments still in place on the Lua stack. The return value is computed before
    // tScope is destroyed, so the list stays active throughout the call.
    DataList::ActiveScope tScope(rEvent->GetDataList());
    return pDataFunction(L);
}

int Hook_REvent_DefineData(lua_State* L)
{
    return RunOnEventData(L, "REvent_DefineData", DataList::Hook_DataList_Define);
}

int Hook_REvent_GetData(lua_State* L)
{
    return RunOnEventData(L, "REvent_GetData", DataList::Hook_DataList_GetData);
}

int Hook_REvent_SetData(lua_State* L)
{
    return RunOnEventData(L, "REvent_SetData", DataList::Hook_DataList_SetData);
}

const LuaFunctionEntry cxEventFunctions[] = {
    { "REvent_SetProperty", Hook_REvent_SetProperty },
    { "REvent_GetProperty", Hook_REvent_GetProperty },
    { "REvent_DefineData", Hook_REvent_DefineData },
    { "REvent_GetData", Hook_REvent_GetData },
    { "REvent_SetData", Hook_REvent_SetData },
    { nullptr, nullptr },
};

} // namespace

void RootEvent::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxEventFunctions);
}
