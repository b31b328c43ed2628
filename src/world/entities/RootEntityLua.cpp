// Script functions of the entity base. They act on the data library's active object;
// those that change it, or read its data, first check that it is an entity.
#include "world/entities/RootEntity.h"

#include "core/base/DataList.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"

namespace {

RootObject* ActiveObject()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    return rLibrary ? rLibrary->GetActiveObject() : nullptr;
}

// The active entity; null when nothing is active. Something else being active is
// reported as the type error, so no other object is ever treated as an entity.
RootEntity* ActiveEntityOrTypeError(const char* pFunction, bool& sReported)
{
    sReported = false;
    RootObject* rObject = ActiveObject();
    if (!rObject) return nullptr;
    if (!RootEntity::IsEntityType(rObject->GetType())) {
        LuaTypeError(pFunction);
        sReported = true;
        return nullptr;
    }
    return static_cast<RootEntity*>(rObject);
}

int Hook_RE_SetDestruct(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("RE_SetDestruct");
    bool tReported = false;
    if (RootEntity* rEntity = ActiveEntityOrTypeError("RE_SetDestruct", tReported)) {
        rEntity->SetSelfDestruct(lua_toboolean(L, 1) != 0);
    }
    return 0;
}

// False, without a message, when nothing or something other than an entity is active.
int Hook_RE_GetDestruct(lua_State* L)
{
    RootObject* rObject = ActiveObject();
    const bool tIsEntity = rObject && RootEntity::IsEntityType(rObject->GetType());
    lua_pushboolean(L, tIsEntity && static_cast<RootEntity*>(rObject)->IsSelfDestructing());
    return 1;
}

int Hook_RE_SetDepth(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("RE_SetDepth");
    bool tReported = false;
    if (RootEntity* rEntity = ActiveEntityOrTypeError("RE_SetDepth", tReported)) {
        rEntity->SetDepth(LuaArgFloat(L, 1));
    }
    return 0;
}

// Runs one data-list function on the active entity's own list; the entity stays
// the active object throughout.
int RunOnEntityData(lua_State* L, const char* pFunction, lua_CFunction pDataFunction, bool pReturnsValue)
{
    bool tReported = false;
    RootEntity* rEntity = ActiveEntityOrTypeError(pFunction, tReported);
    if (!rEntity) {
        if (!tReported) LuaTypeError(pFunction);
        if (!pReturnsValue) return 0;
        lua_pushnumber(L, 0);
        return 1;
    }
    DataList::ActiveScope tScope(rEntity->GetDataList());
    return pDataFunction(L);
}

int Hook_RE_DefineData(lua_State* L)
{
    return RunOnEntityData(L, "RE_DefineData", DataList::Hook_DataList_Define, false);
}

int Hook_RE_SetData(lua_State* L)
{
    return RunOnEntityData(L, "RE_SetData", DataList::Hook_DataList_SetData, false);
}

int Hook_RE_GetData(lua_State* L)
{
    return RunOnEntityData(L, "RE_GetData", DataList::Hook_DataList_GetData, true);
}

const LuaFunctionEntry cxEntityFunctions[] = {
    { "RE_GetID", Hook_RO_GetID },
    { "RE_GetType", Hook_RO_GetType },
    { "RE_SetDestruct", Hook_RE_SetDestruct },
    { "RE_GetDestruct", Hook_RE_GetDestruct },
    { "RE_DefineData", Hook_RE_DefineData },
    { "RE_GetData", Hook_RE_GetData },
    { "RE_SetData", Hook_RE_SetData },
    { "RE_SetDepth", Hook_RE_SetDepth },
    { nullptr, nullptr },
};

} // namespace

void RootEntity::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxEntityFunctions);
}
