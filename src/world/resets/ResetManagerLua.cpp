// Script functions of the reset manager: requests for a full reset and for the end of the program.
#include "world/resets/ResetManager.h"

#include "core/base/Global.h"
#include "core/script/LuaManager.h"

namespace {

// Both ignore their arguments.
int Hook_Game_Reset(lua_State*)
{
    Global::Shared()->gFullResetRequested = true;
    return 0;
}

int Hook_Game_Quit(lua_State*)
{
    Global::Shared()->gQuit = true;
    return 0;
}

const LuaFunctionEntry cxResetFunctions[] = {
    { "Game_Reset", Hook_Game_Reset },
    { "Game_Quit", Hook_Game_Quit },
    { nullptr, nullptr },
};

} // namespace

void ResetManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxResetFunctions);
}
