// Script functions of the entity manager: lookups that make an entity the active
// object, iteration of the registry, the cleaner script and the turn controller.
#include "world/entities/EntityManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "world/entities/RootEntity.h"

#include <strings.h>

namespace {

// Gives scripts access to the entity registry through the data library's stack of active objects.
// Pushes and iteration hand no entity back to Lua; they place it on that stack, where other script
// functions act on it, so a script has to balance them with pops. An iteration opens with
// EM_PushIterator, swaps the active entity on each successful EM_AutoIterate, and ends when that
// returns false or through EM_PopIterator. The remaining functions pass script paths to the
// manager or report its counters.
int Hook_EM_Exists(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    EntityManager* rEntities = EntityManager::Fetch();
    if (tArgs == 1) {
        lua_pushboolean(L, rEntities && rEntities->GetEntity(LuaArgString(L, 1)));
        return 1;
    }
    // With two arguments only the second is read, as an ID; the first merely selects this form.
    if (tArgs == 2) {
        lua_pushboolean(L, rEntities && rEntities->GetEntityI(LuaArgInt(L, 2)));
        return 1;
    }
    return LuaArgError("EM_Exists");
}

// The entity a push form names; null when the form finds nothing. Unknown forms
// print their error.
RootObject* ResolvePushForm(lua_State* L, EntityManager* pEntities, int pArgs)
{
    const char* tForm = LuaArgString(L, 1);
    // A lone argument is taken as an entity name before any keyword is compared, so
    // EM_PushEntity("By ID") looks for an entity of that name.
    if (pArgs == 1) return pEntities->GetEntity(tForm);
    if (tForm && pArgs == 2 && !strcasecmp(tForm, "By ID")) return pEntities->GetEntityI(LuaArgInt(L, 2));
    if (tForm && pArgs == 3 && !strcasecmp(tForm, "SpecialList")) {
        BirchLinkedList* rList = pEntities->GetSpecialList(LuaArgString(L, 2));
        const char* tName = LuaArgString(L, 3);
        // An unknown list or a missing name gives null without the error message below.
        return rList && tName ? static_cast<RootObject*>(rList->GetElementByName(tName)) : nullptr;
    }
    // This form and the two after it need a second argument to be present, but its value is not
    // read.
    if (tForm && pArgs == 2 && !strcasecmp(tForm, "Last Player")) return pEntities->GetLastPlayerEntity();
    if (tForm && pArgs == 2 && !strcasecmp(tForm, "Acting Entity")) return pEntities->GetActingEntity();
    if (tForm && pArgs == 2 && !strcasecmp(tForm, "Adventure Party")) return pEntities->GetEntity("Zev");
    // A known keyword with the wrong number of arguments also ends here, for example "By ID" with
    // three.
    DebugManager::ForcePrint("Error: EM unable to resolve push type %s.\n", tForm ? tForm : "");
    return nullptr;
}

// Once the library exists, the active stack grows by exactly one entry, whether the lookup
// succeeds, fails or lacks arguments. A script can therefore pop afterwards without checking the
// result.
int Hook_EM_PushEntity(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return 0;
    // The push comes first, so "This" finds nothing active.
    rLibrary->PushActiveEntity();
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("EM_PushEntity");
    EntityManager* rEntities = EntityManager::Fetch();
    RootObject* rFound = rEntities ? ResolvePushForm(L, rEntities, tArgs) : nullptr;
    if (rFound) {
        // Same stack, the found entity now active.
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(rFound);
    }
    return 0;
}

int Hook_EM_GetLastID(lua_State* L)
{
    EntityManager* rEntities = EntityManager::Fetch();
    lua_pushinteger(L, rEntities ? static_cast<lua_Integer>(rEntities->GetLastReggedID()) : 0);
    return 1;
}

int Hook_EM_PushIterator(lua_State*)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rLibrary || !rEntities) return 0;
    // The new entry sits above whatever was active, and the iteration steps below replace this
    // entry only.
    rLibrary->PushActiveEntity(static_cast<RootEntity*>(rEntities->GetEntityList()->PushIterator()));
    return 0;
}

int Hook_EM_AutoIterate(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rLibrary || !rEntities) {
        lua_pushboolean(L, false);
        return 1;
    }
    auto* rNext = static_cast<RootEntity*>(rEntities->GetEntityList()->AutoIterate());
    if (rNext) {
        // Pop then push keeps the stack depth constant: a walk over three entities still holds one
        // entry.
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(rNext);
        lua_pushboolean(L, true);
        return 1;
    }
    // The end of the walk removes the entry made by EM_PushIterator. Calling EM_PopIterator after
    // a false result would take off an entry belonging to someone else.
    rLibrary->PopActiveEntity();
    lua_pushboolean(L, false);
    return 1;
}

// For leaving a loop early, while EM_AutoIterate has not yet returned false: drops both the list's
// iterator and the active entry that goes with it.
int Hook_EM_PopIterator(lua_State*)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    EntityManager* rEntities = EntityManager::Fetch();
    if (rEntities) rEntities->GetEntityList()->PopIterator();
    if (rLibrary) rLibrary->PopActiveEntity();
    return 0;
}

int Hook_EM_SetCleanerScript(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("EM_SetCleanerScript");
    if (EntityManager* rEntities = EntityManager::Fetch()) rEntities->SetCleanerScript(LuaArgString(L, 1));
    return 0;
}

int Hook_EM_SetTurnController(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("EM_SetTurnController");
    if (EntityManager* rEntities = EntityManager::Fetch()) rEntities->SetTurnControlScript(LuaArgString(L, 1));
    return 0;
}

int Hook_EM_GetTurnCount(lua_State* L)
{
    EntityManager* rEntities = EntityManager::Fetch();
    lua_pushinteger(L, rEntities ? static_cast<lua_Integer>(rEntities->GetTurnCount()) : 0);
    return 1;
}

// The table is handed over without a count, so the null pair has to stay last.
const LuaFunctionEntry cxEntityManagerFunctions[] = {
    { "EM_Exists", Hook_EM_Exists },
    { "EM_PushEntity", Hook_EM_PushEntity },
    { "EM_GetLastID", Hook_EM_GetLastID },
    { "EM_PushIterator", Hook_EM_PushIterator },
    { "EM_AutoIterate", Hook_EM_AutoIterate },
    { "EM_PopIterator", Hook_EM_PopIterator },
    { "EM_SetCleanerScript", Hook_EM_SetCleanerScript },
    { "EM_SetTurnController", Hook_EM_SetTurnController },
    { "EM_GetTurnCount", Hook_EM_GetTurnCount },
    { nullptr, nullptr },
};

} // namespace

// The hooks fetch the manager and library on each call, so registering them binds the Lua state to
// no particular manager instance.
void EntityManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxEntityManagerFunctions);
}
