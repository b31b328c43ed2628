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

// Not file-local, so that the entity base can register the same two under its own names.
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

namespace {

const LuaFunctionEntry cxRootObjectFunctions[] = {
    { "RO_GetID", Hook_RO_GetID },
    { "RO_GetType", Hook_RO_GetType },
    { nullptr, nullptr },
};

} // namespace

void RootObject::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxRootObjectFunctions);
}
