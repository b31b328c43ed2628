// Script functions of the virtual console. They act on the console AutoFetchConsole
// gives, which is none in this build, so each reports the type error.
#include "core/console/VirtualConsole.h"

#include "core/script/LuaManager.h"

namespace {

// Takes exactly three arguments: two integers, handed on in the order given, and a string of which
// only the first character counts, so "abc" sets 'a'. The count is tested before the console is
// fetched, so a wrong count is reported as an argument error even when there is no console.
int Hook_VC_SetChar(lua_State* L)
{
    if (lua_gettop(L) != 3) return LuaArgError("VC_SetChar");
    VirtualConsole* rConsole = VirtualConsole::AutoFetchConsole();
    if (!rConsole) return LuaTypeError("VC_SetChar");
    const char* tText = LuaArgString(L, 3);
    // A null string and an empty one both end up as '\0'.
    rConsole->SetCharacter(LuaArgInt(L, 1), LuaArgInt(L, 2), tText ? tText[0] : '\0');
    return 0;
}

int Hook_VC_SetLine(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("VC_SetLine");
    VirtualConsole* rConsole = VirtualConsole::AutoFetchConsole();
    if (!rConsole) return LuaTypeError("VC_SetLine");
    // One argument is the text alone. With two or more the first is an integer and the second the
    // text, and further ones are ignored.
    if (tArgs == 1) rConsole->SetLine(LuaArgString(L, 1));
    else rConsole->SetLine(LuaArgInt(L, 1), LuaArgString(L, 2));
    return 0;
}

// The state goes unnamed because no argument is read: whatever the script passes is ignored.
int Hook_VC_Clear(lua_State*)
{
    VirtualConsole* rConsole = VirtualConsole::AutoFetchConsole();
    if (!rConsole) return LuaTypeError("VC_Clear");
    rConsole->Clear();
    return 0;
}

int Hook_VC_BeginDecision(lua_State*)
{
    VirtualConsole* rConsole = VirtualConsole::AutoFetchConsole();
    if (!rConsole) return LuaTypeError("VC_BeginDecision");
    rConsole->BeginDecisionMode();
    return 0;
}

// Nothing here checks that VC_BeginDecision ran first, so the order of calls rests with the script
// and the console.
int Hook_VC_AppendDecision(lua_State* L)
{
    if (lua_gettop(L) != 3) return LuaArgError("VC_AppendDecision");
    VirtualConsole* rConsole = VirtualConsole::AutoFetchConsole();
    if (!rConsole) return LuaTypeError("VC_AppendDecision");
    rConsole->AddDecision(LuaArgString(L, 1), LuaArgString(L, 2), LuaArgFloat(L, 3));
    return 0;
}

int Hook_VC_FinalizeDecisions(lua_State*)
{
    VirtualConsole* rConsole = VirtualConsole::AutoFetchConsole();
    if (!rConsole) return LuaTypeError("VC_FinalizeDecisions");
    rConsole->FinishAddingDecisions();
    return 0;
}

// The pair of nulls closes the table, which is handed over without a count; new functions go above
// it.
const LuaFunctionEntry cxVirtualConsoleFunctions[] = {
    { "VC_SetChar", Hook_VC_SetChar },
    { "VC_SetLine", Hook_VC_SetLine },
    { "VC_Clear", Hook_VC_Clear },
    { "VC_BeginDecision", Hook_VC_BeginDecision },
    { "VC_AppendDecision", Hook_VC_AppendDecision },
    { "VC_FinalizeDecisions", Hook_VC_FinalizeDecisions },
    { nullptr, nullptr },
};

} // namespace

void VirtualConsole::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxVirtualConsoleFunctions);
}
