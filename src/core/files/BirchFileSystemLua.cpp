// Script functions of the directory scanner: FS_Exists, FS_Open, FS_Reset,
// FS_Iterate and FS_Close. Scripts' scanners live in the global record's scanner
// list; every function acts on the newest one.
#include "core/files/BirchFileSystem.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/script/LuaManager.h"

#include <cstdio>

namespace {

int Hook_FS_Exists(lua_State* pLuaState)
{
    // Arguments sit on the Lua stack from index 1, so lua_gettop gives their number. The check
    // comes before the read of argument 1.
    if (lua_gettop(pLuaState) < 1) return LuaArgError("FS_Exists");
    const char* tPath = LuaArgString(pLuaState, 1);
    // The path is taken literally, never as a format.
    lua_pushboolean(pLuaState, tPath && BirchFileSystem::FileExists("%s", tPath));
    return 1;
}

int Hook_FS_Open(lua_State* pLuaState)
{
    const int tArgs = lua_gettop(pLuaState);
    if (tArgs != 1 && tArgs != 2) return LuaArgError("FS_Open");
    Global* tGlobal = Global::Shared();
    // The first FS_Open makes the list and FS_Close leaves it in place when it empties, so the
    // list can be null or hold nothing.
    if (!tGlobal->gDirectoryScans) tGlobal->gDirectoryScans = new BirchLinkedList(true);

    BirchFileSystem* tScanner = new BirchFileSystem();
    // Set before the scan, which is handed the flag. With one argument the scanner keeps its
    // default of true.
    if (tArgs == 2) tScanner->SetRecursiveFlag(LuaArgBool(pLuaState, 2));
    tScanner->ScanDirectory(LuaArgString(pLuaState, 1));
    // The tail is the newest scanner, so a nested FS_Open hides the outer one until FS_Close.
    // DeleteThis goes along as the way to dispose of the scanner, which is not deleted here.
    tGlobal->gDirectoryScans->AddElementAsTail("X", tScanner, &BirchFileSystem::DeleteThis);
    return 0;
}

int Hook_FS_Reset(lua_State*)
{
    BirchFileSystem* tScanner = BirchFileSystem::Fetch();
    if (!tScanner) {
        DebugManager::ForcePrint("FS_Reset:  Failed, no open BirchFileSystem.\n");
        return 0;
    }
    tScanner->ResetIterator();
    return 0;
}

int Hook_FS_Iterate(lua_State* pLuaState)
{
    BirchFileSystem* tScanner = BirchFileSystem::Fetch();
    if (!tScanner) {
        DebugManager::ForcePrint("FS_Iterate:  Failed, no open BirchFileSystem.\n");
        lua_pushstring(pLuaState, "NULL");
        return 1;
    }
    // The path is fetched before the iterator moves: after FS_Reset the first call asks for entry
    // 0 and leaves the iterator at 1. Scripts get the text "NULL", not nil, when there is no path.
    const char* tPath = tScanner->GetIteratedPath();
    lua_pushstring(pLuaState, tPath ? tPath : "NULL");
    tScanner->Iterate();
    return 1;
}

int Hook_FS_Close(lua_State*)
{
    BirchLinkedList* tScans = Global::Shared()->gDirectoryScans;
    // An extra FS_Close does nothing.
    if (tScans && tScans->GetListSize() > 0) tScans->DeleteTail();
    return 0;
}

const LuaFunctionEntry cxFileSystemFunctions[] = {
    { "FS_Exists", Hook_FS_Exists },
    { "FS_Open", Hook_FS_Open },
    { "FS_Reset", Hook_FS_Reset },
    { "FS_Iterate", Hook_FS_Iterate },
    { "FS_Close", Hook_FS_Close },
    { nullptr, nullptr },
};

} // namespace

void BirchFileSystem::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFileSystemFunctions);
}
