// Script functions of the lump manager: BLF_SetDebugFlag, BLF_Open, BLF_Close,
// BLF_IsFileOpen and BLF_GetOpenPath, all acting on the shared instance.
#include "core/lumps/BirchLumpManager.h"

#include "core/script/LuaManager.h"

namespace {

// Lets scripts drive the one manager that Fetch returns. HookToLuaState registers the table, after
// which each script call enters its hook, and the hook forwards to the manager or answers on the
// Lua stack. The number a hook returns is how many results it pushed: 0 for the actions, 1 for the
// queries. The hooks that use the manager tolerate a null Fetch.
int Hook_BLF_SetDebugFlag(lua_State* pLuaState)
{
    if (lua_gettop(pLuaState) != 1) return LuaArgError("BirchLumpManager");
    BirchLumpManager::xDebugFlag = lua_toboolean(pLuaState, 1);
    return 0;
}

int Hook_BLF_Open(lua_State* pLuaState)
{
    // The count must be exact, so an extra argument is refused as well as a missing one.
    if (lua_gettop(pLuaState) != 1) return LuaArgError("BirchLumpManager");
    BirchLumpManager* tManager = BirchLumpManager::Fetch();
    // A missing path still goes to Open, which reports it.
    if (tManager) tManager->Open(LuaArgString(pLuaState, 1));
    return 0;
}

int Hook_BLF_Close(lua_State*)
{
    if (BirchLumpManager* tManager = BirchLumpManager::Fetch()) tManager->Close();
    return 0;
}

int Hook_BLF_IsFileOpen(lua_State* pLuaState)
{
    BirchLumpManager* tManager = BirchLumpManager::Fetch();
    lua_pushboolean(pLuaState, tManager && tManager->IsFileOpen());
    return 1;
}

int Hook_BLF_GetOpenPath(lua_State* pLuaState)
{
    BirchLumpManager* tManager = BirchLumpManager::Fetch();
    const char* tPath = tManager ? tManager->GetOpenPath() : nullptr;
    // Scripts get the text "NULL", not nil, when there is no path.
    lua_pushstring(pLuaState, tPath ? tPath : "NULL");
    return 1;
}

const LuaFunctionEntry cxLumpManagerFunctions[] = {
    { "BLF_SetDebugFlag", Hook_BLF_SetDebugFlag },
    { "BLF_Open", Hook_BLF_Open },
    { "BLF_Close", Hook_BLF_Close },
    { "BLF_IsFileOpen", Hook_BLF_IsFileOpen },
    { "BLF_GetOpenPath", Hook_BLF_GetOpenPath },
    { nullptr, nullptr },
};

} // namespace

void BirchLumpManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxLumpManagerFunctions);
}
