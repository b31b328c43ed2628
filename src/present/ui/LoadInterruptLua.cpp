// Script functions of the loading screen. Each does nothing while no loading screen exists.
#include "present/ui/LoadInterrupt.h"

#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "present/images/BirchBitmap.h"

namespace {

// Lets scripts drive the loading screen: each hook looks the instance up through Fetch at the time
// of the call and passes its argument on. Hooks that take an argument check the count first, so a
// call without one ends in LuaArgError even when there is no screen. HookToLuaState registers the
// whole table under the script names.
int Hook_LI_BootHollowRegent(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("LI_BootHollowRegent");
    if (LoadInterrupt* rLoading = LoadInterrupt::Fetch()) rLoading->InitHollowRegent(LuaArgString(L, 1));
    return 0;
}

int Hook_LI_WaitForKeypress(lua_State*)
{
    LoadInterrupt::WaitForKeypress();
    return 0;
}

int Hook_LI_Interrupt(lua_State*)
{
    // Runs whichever hook is installed, plain or text-mode, so a script step counts like one from
    // the bitmap layer; the pointer may be null.
    if (LoadInterrupt::Fetch() && BirchBitmap::xInterruptCall) BirchBitmap::xInterruptCall();
    return 0;
}

int Hook_LI_Reset(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("LI_Reset");
    if (LoadInterrupt* rLoading = LoadInterrupt::Fetch()) rLoading->Reset(LuaArgInt(L, 1));
    return 0;
}

int Hook_LI_Finish(lua_State*)
{
    if (LoadInterrupt* rLoading = LoadInterrupt::Fetch()) rLoading->Finish();
    return 0;
}

int Hook_LI_GetLastInterruptCount(lua_State* L)
{
    LoadInterrupt* rLoading = LoadInterrupt::Fetch();
    // Without a screen the script gets no value at all, not a zero.
    if (!rLoading) return 0;
    lua_pushinteger(L, rLoading->GetCallsSoFar());
    return 1;
}

int Hook_LI_SetSuppression(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("LI_SetSuppression");
    LoadInterrupt* rLoading = LoadInterrupt::Fetch();
    if (!rLoading) return 0;
    rLoading->SetSuppression(LuaArgBool(L, 1));
    DebugManager::ForcePrint("Changed flag.\n");
    return 0;
}

// A new hook needs its own row here, above the closing null pair.
const LuaFunctionEntry cxLoadInterruptFunctions[] = {
    { "LI_BootHollowRegent", Hook_LI_BootHollowRegent },
    { "LI_WaitForKeypress", Hook_LI_WaitForKeypress },
    { "LI_Interrupt", Hook_LI_Interrupt },
    { "LI_Reset", Hook_LI_Reset },
    { "LI_Finish", Hook_LI_Finish },
    { "LI_GetLastInterruptCount", Hook_LI_GetLastInterruptCount },
    { "LI_SetSuppression", Hook_LI_SetSuppression },
    { nullptr, nullptr },
};

} // namespace

void LoadInterrupt::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxLoadInterruptFunctions);
}
