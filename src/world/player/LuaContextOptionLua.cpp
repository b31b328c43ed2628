// Script functions of the context commands (CO_).
#include "world/player/LuaContextOption.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "world/entities/RootEntity.h"
#include "world/player/VuduriVovo.h"

namespace {

// Lets scripts build the player's command list and take part in a running command. Registering a
// command runs its script at once with argument 0, which is when CO_SetProperty can name it. In a
// test or execution the script reaches the two entities through the push functions, and a test
// answers by marking the target.
int Hook_CO_WipePlayerCommands(lua_State*)
{
    if (VuduriVovo* rPlayer = VuduriVovo::Fetch()) rPlayer->WipeContextCommands();
    return 0;
}

int Hook_CO_RegisterCommand(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("CO_RegisterCommand");
    if (VuduriVovo* rPlayer = VuduriVovo::Fetch()) rPlayer->RegisterContextOption(LuaArgString(L, 1));
    return 0;
}

int Hook_CO_MarkTargetAsLegal(lua_State*)
{
    // Only raises the flag; IsLegalOnTarget lowers it before each run and reads it afterwards.
    LuaContextOption::xIsLegalTarget = true;
    return 0;
}

// The script pops the stack when it is done with the entity.
int PushEntity(RootEntity* pEntity)
{
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->PushActiveEntity(pEntity);
    return 0;
}

int Hook_CO_PushCaller(lua_State*)
{
    // Null is not filtered out: if the stored id no longer finds an entity, PushActiveEntity
    // receives null.
    return PushEntity(LuaContextOption::GetCaller());
}

int Hook_CO_PushTarget(lua_State*)
{
    return PushEntity(LuaContextOption::GetTarget());
}

int Set_Name(lua_State* L, void* pSubject)
{
    static_cast<LuaContextOption*>(pSubject)->SetName(LuaArgString(L, 2));
    return 0;
}

int Hook_CO_SetProperty(lua_State* L)
{
    static const LuaPropertyTable xTable("CO_SetProperty", { { "Name", 2, Set_Name } });
    if (lua_gettop(L) < 1) return LuaArgError("CO_SetProperty");
    DataLibrary* rLibrary = DataLibrary::Fetch();
    RootObject* rObject = rLibrary ? rLibrary->GetActiveObject() : nullptr;
    // Set_Name casts its subject without a check, so the type must be tested before the dispatch.
    if (!rObject || rObject->GetType() != LuaContextOption::cxTypeCode) return LuaTypeError("CO_SetProperty");
    return xTable.Dispatch(L, rObject);
}

// The table is passed on without a count, so the null pair has to stay last.
const LuaFunctionEntry cxContextFunctions[] = {
    { "CO_WipePlayerCommands", Hook_CO_WipePlayerCommands },
    { "CO_RegisterCommand", Hook_CO_RegisterCommand },
    { "CO_MarkTargetAsLegal", Hook_CO_MarkTargetAsLegal },
    { "CO_PushCaller", Hook_CO_PushCaller },
    { "CO_PushTarget", Hook_CO_PushTarget },
    { "CO_SetProperty", Hook_CO_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void LuaContextOption::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxContextFunctions);
}
