// Script functions of WorldContainer: the name generator's hand-over, the trap
// script's verdicts and the container's two property tables.
#include "roomgraph/containers/WorldContainer.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "menus/context/ContextMenu.h"

namespace {

// Connects Lua scripts to containers in two ways. The plain hooks write class-wide fields, which
// WorldContainer reads back after running a script. The two property functions work on a single
// container, the active object of the DataLibrary, and find the handler by property name in a
// table. ActiveContainer checks the type code before casting, and the handlers rely on that when
// they cast their void pointer back.
WorldContainer* ActiveContainer()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(WorldContainer::cxTypeCode)) return nullptr;
    return static_cast<WorldContainer*>(rLibrary->GetActiveObject());
}

int Hook_Container_SetNameGeneratorPath(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Container_SetNameGeneratorPath");
    WorldContainer::SetNameGeneratorPath(LuaArgString(L, 1));
    return 0;
}

int Hook_Container_SetNextName(lua_State* L)
{
    // A name alone has no effect yet: SpawnContainerIn takes it only once a description is there
    // too.
    if (lua_gettop(L) < 1) return LuaArgError("Container_SetNextName");
    WorldContainer::SetNextName(LuaArgString(L, 1));
    return 0;
}

int Hook_Container_SetNextDescription(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Container_SetNextDescription");
    WorldContainer::SetNextDescription(LuaArgString(L, 1));
    return 0;
}

int Hook_Container_InformTrapDespawn(lua_State*)
{
    // Counts only when called from a running trap script, because SpringTrap resets the verdict
    // just before each run.
    WorldContainer::xTrapDespawn = true;
    return 0;
}

int Hook_Container_InformTrapFailed(lua_State*)
{
    // Success is the preset verdict, so a script has to speak up only when the trap failed.
    WorldContainer::xTrapSucceeded = false;
    return 0;
}

// Every miss, a known key with the wrong count included, is reported as no match.
int ReportNoMatch(lua_State*, const char* pFunction, const char* pProperty, int)
{
    // The argument count is dropped, so the report names just the function and the property.
    return LuaPropertyNoMatchError(pFunction, pProperty);
}

int Get_Name(lua_State* L, void* pSubject)
{
    lua_pushstring(L, static_cast<WorldContainer*>(pSubject)->GetName());
    return 1;
}

int Get_ExtraTrapScript(lua_State* L, void* pSubject)
{
    lua_pushstring(L, static_cast<WorldContainer*>(pSubject)->GetExtraTrapScript());
    return 1;
}

int Set_FlagDestruct(lua_State*, void* pSubject)
{
    // Only raises the flag; nothing is deleted in this handler.
    static_cast<WorldContainer*>(pSubject)->SetDestruct(true);
    return 0;
}

int Set_Open(lua_State*, void* pSubject)
{
    // Goes through the context menu and does not call WorldContainer::Open directly.
    ContextMenu::OpenContainer(pSubject);
    return 0;
}

int Set_ExtraTrapScript(lua_State* L, void* pSubject)
{
    // Argument 1 is the property name, so the new script path is argument 2.
    static_cast<WorldContainer*>(pSubject)->SetExtraTrap(LuaArgString(L, 2));
    return 0;
}

const LuaPropertyTable& GetGetTable()
{
    // Built on the first call and kept from then on. The number beside a key is its argument
    // count, the key itself included, so reading "Name" takes 1.
    static const LuaPropertyTable xTable = LuaPropertyTable("Container_GetProperty",
                                                            {
                                                                { "Name", 1, Get_Name },
                                                                { "Extra Trap Script", 1, Get_ExtraTrapScript },
                                                            })
                                               .SetMissHandler(ReportNoMatch);
    return xTable;
}

const LuaPropertyTable& GetSetTable()
{
    // "Flag Destruct" takes only its key, while "Extra Trap Script" takes 2 arguments, the key and
    // the path.
    static const LuaPropertyTable xTable = LuaPropertyTable("Container_SetProperty",
                                                            {
                                                                { "Flag Destruct", 1, Set_FlagDestruct },
                                                                { "Open", 1, Set_Open },
                                                                { "Extra Trap Script", 2, Set_ExtraTrapScript },
                                                            })
                                               .SetMissHandler(ReportNoMatch);
    return xTable;
}

int Hook_Container_GetProperty(lua_State* L)
{
    WorldContainer* rContainer = ActiveContainer();
    if (!rContainer) return LuaTypeError("Container_GetProperty");
    return GetGetTable().Dispatch(L, rContainer);
}

int Hook_Container_SetProperty(lua_State* L)
{
    WorldContainer* rContainer = ActiveContainer();
    if (!rContainer) return LuaTypeError("Container_SetProperty");
    return GetSetTable().Dispatch(L, rContainer);
}

// The null pair ends the table, so new functions have to be added above it.
const LuaFunctionEntry cxFunctions[] = {
    { "Container_SetNameGeneratorPath", Hook_Container_SetNameGeneratorPath },
    { "Container_SetNextName", Hook_Container_SetNextName },
    { "Container_SetNextDescription", Hook_Container_SetNextDescription },
    { "Container_InformTrapDespawn", Hook_Container_InformTrapDespawn },
    { "Container_InformTrapFailed", Hook_Container_InformTrapFailed },
    { "Container_GetProperty", Hook_Container_GetProperty },
    { "Container_SetProperty", Hook_Container_SetProperty },
    { nullptr, nullptr },
};

} // namespace

// Must run for a Lua state before its scripts can call the functions listed above.
void WorldContainer::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
