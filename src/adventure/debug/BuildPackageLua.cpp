// Script functions of BuildPackage: BP_Exists, BP_Create and BP_SetProperty, with
// which build scripts define the release packages.
#include "adventure/debug/BuildPackage.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

#include <cstring>
#include <strings.h>

namespace {

// Lets scripts look up, make and fill release packages. Creating a package stores it in the shared
// build list under its script name and also makes it the active object; a property call then works
// on whatever object is active, once its type has been checked. The property table picks a setter,
// and the setter casts the untyped subject back to a package. Scripts therefore create first and
// set properties next; commands are only registered here, not run.
BuildPackage* Subject(void* pSubject)
{
    return static_cast<BuildPackage*>(pSubject);
}

int Hook_BP_Exists(lua_State* L)
{
    if (lua_gettop(L) < 1) {
        LuaArgError("BP_Exists");
        lua_pushboolean(L, false);
        return 1;
    }
    const char* rName = LuaArgString(L, 1);
    bool tFound = false;
    // A null name skips the loop, so the answer is false. The match is exact, case included,
    // unlike the command names further down.
    for (BirchLinkedListEntry* rEntry = BuildPackage::FetchBuildList()->GetHeadEntry(); rName && rEntry; rEntry = rEntry->rNext) {
        if (!strcmp(rEntry->rName, rName)) {
            tFound = true;
            break;
        }
    }
    lua_pushboolean(L, tFound);
    return 1;
}

int Hook_BP_Create(lua_State* L)
{
    // The active object is saved first in every case: the script pops it afterwards.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    const char* rName = LuaArgString(L, 1);
    if (lua_gettop(L) < 1 || !rName) {
        // A failed call pushes too, so the pop that the script makes in either case has an entry
        // to take.
        if (rLibrary) rLibrary->PushActiveEntity();
        return LuaArgError("BP_Create");
    }
    BuildPackage* nPackage = new BuildPackage();
    if (rLibrary) rLibrary->PushActiveEntity(nPackage);
    // The list is given RootObject::DeleteThis as the way to dispose of the package, so nothing
    // here deletes it.
    BuildPackage::FetchBuildList()->AddElementAsTail(rName, nPackage, RootObject::DeleteThis);
    return 0;
}

int Set_CoreDirectory(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetCoreDirectory(LuaArgString(L, 2));
    return 0;
}

int Set_BuildDirectory(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetBuildDirectory(LuaArgString(L, 2));
    return 0;
}

int Set_RegisterCommand(lua_State* L, void* pSubject)
{
    BuildPackage* rPackage = Subject(pSubject);
    const int tArgs = lua_gettop(L);
    const char* rCommand = LuaArgString(L, 2);
    struct CommandRow
    {
        const char* mName;
        // Counts the property name and the command name too: "Copy File" needs 4, which leaves 2
        // paths, and "Setup Build Directory" needs 2, which leaves none.
        int mArgs;
        int mCode;
    };
    static const CommandRow cxCommands[] = {
        { "Setup Build Directory", 2, 0 }, { "Create Directory", 3, 1 }, { "Copy File", 4, 2 },     { "Copy Folder", 4, 3 },
        { "Delete File", 3, 4 },           { "Delete Folder", 3, 5 },    { "Change Icon", 4, 6 },
    };
    for (const CommandRow& rRow : cxCommands) {
        // Both the name, in any case, and the exact argument count must match; "Copy File" with 3
        // arguments ends at the failure message below.
        if (!rCommand || strcasecmp(rRow.mName, rCommand) != 0 || rRow.mArgs != tArgs) continue;
        const char* rFirst = LuaArgString(L, 3);
        // Read whatever the command is, though the cases for codes 0, 1, 4 and 5 do not pass it
        // on.
        const char* rSecond = LuaArgString(L, 4);
        switch (rRow.mCode) {
        case 0: rPackage->RegisterSetupBuildDirectory(); break;
        case 1: rPackage->RegisterCreateFolderCommand(rFirst); break;
        case 2: rPackage->RegisterCopyFileCommand(rFirst, rSecond); break;
        case 3: rPackage->RegisterCopyFolderCommand(rFirst, rSecond); break;
        case 4: rPackage->RegisterDeleteFileCommand(rFirst); break;
        case 5: rPackage->RegisterDeleteFolderCommand(rFirst); break;
        default: rPackage->RegisterChangeIconCommand(rFirst, rSecond); break;
        }
        return 0;
    }
    LuaManager* rLua = LuaManager::Fetch();
    const char* rScript = rLua ? rLua->GetCallStack(0) : nullptr;
    DebugManager::ForcePrint("%s: Failed, cannot resolve command %s %s with %i args. %s.\n", "BP_SetProperty", LuaArgString(L, 1),
                             rCommand ? rCommand : "NULL", tArgs, rScript ? rScript : "NULL");
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    static const LuaPropertyTable xTable("BP_SetProperty", {
        { "Core Directory", 2, Set_CoreDirectory },
        { "Build Directory", 2, Set_BuildDirectory },
        { "Register Command", 2, Set_RegisterCommand, true },
    });
    return xTable;
}

int Hook_BP_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("BP_SetProperty");
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // The setters cast the subject without a check, so an active object of another type has to be
    // turned away here.
    if (!rLibrary || !rLibrary->IsActiveValid(BuildPackage::cxTypeCode)) return LuaTypeError("BP_SetProperty");
    return GetSetTable().Dispatch(L, rLibrary->GetActiveObject());
}

const LuaFunctionEntry cxBuildPackageFunctions[] = {
    { "BP_Exists", Hook_BP_Exists },
    { "BP_Create", Hook_BP_Create },
    { "BP_SetProperty", Hook_BP_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void BuildPackage::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxBuildPackageFunctions);
}
