// Script functions of the debug manager: print levels, debug flags, the version
// text and dropping waiting tick events. Texts from scripts are always printed
// literally, never used as a format.
#include "core/base/DebugManager.h"

#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/script/LuaManager.h"

#include <SDL.h>

namespace {

// A text argument that is neither a string nor a number prints as nothing, so
// the level it opens or closes still pairs up.
const char* TextOrEmpty(lua_State* L, int pIndex)
{
    const char* tText = LuaArgString(L, pIndex);
    return tText ? tText : "";
}

int Hook_Debug_SetVersion(lua_State* L)
{
    if (lua_gettop(L) < 1) return 0;
    const char* tText = LuaArgString(L, 1);
    if (!tText) return 0;
    CopyBounded(Global::Shared()->gVersionText, sizeof(Global::Shared()->gVersionText), tText);
    return 0;
}

int Hook_Debug_PushPrint(lua_State* L)
{
    if (lua_gettop(L) != 2) return 0;
    DebugManager::PushPrint(LuaArgBool(L, 1), "%s", TextOrEmpty(L, 2));
    return 0;
}

int Hook_Debug_PushPrintS(lua_State* L)
{
    if (lua_gettop(L) != 2) return 0;
    DebugManager::PushPrint(LuaArgString(L, 1), "%s", TextOrEmpty(L, 2));
    return 0;
}

int Hook_Debug_PopPrint(lua_State* L)
{
    if (lua_gettop(L) != 1) return 0;
    DebugManager::PopPrint("%s", TextOrEmpty(L, 1));
    return 0;
}

int Hook_Debug_Print(lua_State* L)
{
    if (lua_gettop(L) != 1) return 0;
    DebugManager::Print("%s", TextOrEmpty(L, 1));
    return 0;
}

int Hook_Debug_ForcePrint(lua_State* L)
{
    if (lua_gettop(L) != 1) return 0;
    DebugManager::ForcePrint("%s", TextOrEmpty(L, 1));
    return 0;
}

int Hook_Debug_DropEvents(lua_State*)
{
    // The logic tick is posted as a user event; everything else stays queued.
    SDL_FlushEvent(SDL_USEREVENT);
    return 0;
}

int Hook_Debug_RegisterFlag(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("Debug_RegisterFlag");
    DebugManager::RegisterDebugFlag(LuaArgString(L, 1), LuaArgBool(L, 2));
    return 0;
}

int Hook_Debug_GetFlag(lua_State* L)
{
    if (lua_gettop(L) != 1) {
        LuaArgError("Debug_GetFlag");
        lua_pushboolean(L, false);
        return 1;
    }
    lua_pushboolean(L, DebugManager::GetDebugFlag(LuaArgString(L, 1)));
    return 1;
}

int Hook_Debug_SetFlag(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("Debug_SetFlag");
    DebugManager::SetDebugFlag(LuaArgString(L, 1), LuaArgBool(L, 2));
    return 0;
}

const LuaFunctionEntry cxDebugFunctions[] = {
    { "Debug_SetVersion", Hook_Debug_SetVersion },
    { "Debug_PushPrint", Hook_Debug_PushPrint },
    { "Debug_PushPrintS", Hook_Debug_PushPrintS },
    { "Debug_PopPrint", Hook_Debug_PopPrint },
    { "Debug_Print", Hook_Debug_Print },
    { "Debug_ForcePrint", Hook_Debug_ForcePrint },
    { "Debug_DropEvents", Hook_Debug_DropEvents },
    { "Debug_RegisterFlag", Hook_Debug_RegisterFlag },
    { "Debug_GetFlag", Hook_Debug_GetFlag },
    { "Debug_SetFlag", Hook_Debug_SetFlag },
    { nullptr, nullptr },
};

} // namespace

void DebugManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxDebugFunctions);
}
