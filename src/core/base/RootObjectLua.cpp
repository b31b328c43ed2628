// Script functions of the root object model: the active object's id and type.
#include "core/base/RootObject.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"

namespace {
RootObject* ActiveObject()
{
    DataLibrary* tLibrary = DataLibrary::Fetch();
    return tLibrary ? tLibrary->GetActiveObject() : nullptr;
}
} // namespace

int Hook_RO_GetID(lua_State* L)
{
    RootObject* tObject = ActiveObject();
    lua_pushinteger(L, tObject ? tObject->GetID() : 0);
    return 1;
}

int Hook_RO_GetType(lua_State* L)
{
    RootObject* tObject = ActiveObject();
    lua_pushinteger(L, tObject ? tObject->GetType() : 0);
    return 1;
}

void RootObject::HookToLuaState(lua_State* pLuaState)
{
    if (!pLuaState) return;
    lua_register(pLuaState, "RO_GetID", Hook_RO_GetID);
    lua_register(pLuaState, "RO_GetType", Hook_RO_GetType);
}
