// Script functions of the string tags.
#include "core/base/BirchTag.h"

#include "core/script/LuaManager.h"

namespace {

int Hook_Tag_Set(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("Tag_Set");
    // A nil (or any non-text) value stores "NULL".
    BirchTag::Set(LuaArgString(L, 1), LuaArgString(L, 2));
    return 0;
}

int Hook_Tag_Get(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("Tag_Get");
    lua_pushstring(L, BirchTag::Get(LuaArgString(L, 1))->GetValue());
    return 1;
}

const LuaFunctionEntry cxTagFunctions[] = {
    { "Tag_Set", Hook_Tag_Set },
    { "Tag_Get", Hook_Tag_Get },
    { nullptr, nullptr },
};

} // namespace

void BirchTag::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxTagFunctions);
}
