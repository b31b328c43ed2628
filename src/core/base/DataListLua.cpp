// Script functions of the typed data list. They act on DataList::xActiveList,
// which the entity and event data functions point at their own list.
#include "core/base/DataList.h"

#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"

#include <cstring>

DataList* DataList::xActiveList = nullptr;

namespace {

const char* OrEmpty(const char* pText)
{
    return pText ? pText : "";
}

// Stores the value under the name, defining it or setting it under the strict rule.
int StoreFromScript(lua_State* L, const char* pFunction, bool pDefine)
{
    if (lua_gettop(L) != 3) {
        DebugManager::ForcePrint("%s:  Failed, invalid argument list\n", pFunction);
        return 0;
    }
    DataList* tList = DataList::xActiveList;
    if (!tList) {
        DebugManager::ForcePrint("%s:  Failed, no active object\n", pFunction);
        return 0;
    }
    const char* tName = LuaArgString(L, 1);
    const char* tKind = LuaArgString(L, 2);
    if (lua_isnil(L, 3)) {
        DebugManager::ForcePrint("%s: %s %s - Failed, third argument was nil.\n", pFunction, OrEmpty(tName),
                                 OrEmpty(tKind));
        return 0;
    }
    if (tKind && !strcmp(tKind, "N")) {
        const float tNumber = LuaArgFloat(L, 3);
        if (pDefine) tList->DefineEntryN(tName, tNumber);
        else tList->AddDataEntryN(tName, tNumber);
        return 0;
    }
    if (tKind && !strcmp(tKind, "S")) {
        // A value with no text (a boolean or a table) stores as the empty text.
        const char* tText = OrEmpty(LuaArgString(L, 3));
        if (pDefine) tList->DefineEntryS(tName, tText);
        else tList->AddDataEntryS(tName, tText);
        return 0;
    }
    DebugManager::ForcePrint("%s:  Failed, cannot resolve type %s\n", pFunction, OrEmpty(tKind));
    return 0;
}

} // namespace

// Class members rather than file-local, so that other objects' data functions can
// run them on their own list.
int DataList::Hook_DataList_Define(lua_State* L)
{
    return StoreFromScript(L, "DataList_Define", true);
}

int DataList::Hook_DataList_SetData(lua_State* L)
{
    return StoreFromScript(L, "DataList_SetData", false);
}

int DataList::Hook_DataList_GetData(lua_State* L)
{
    if (lua_gettop(L) != 2) {
        DebugManager::ForcePrint("DataList_GetData:  Failed, invalid argument list\n");
        lua_pushnumber(L, 0);
        return 1;
    }
    DataList* tList = xActiveList;
    if (!tList) {
        DebugManager::ForcePrint("DataList_GetData:  Failed, no active object\n");
        lua_pushnumber(L, 0);
        return 1;
    }
    const char* tName = LuaArgString(L, 1);
    const char* tKind = LuaArgString(L, 2);
    if (tKind && !strcmp(tKind, "N")) {
        const float* tNumber = tList->FetchDataEntryN(tName);
        lua_pushnumber(L, tNumber ? *tNumber : 0.0f);
        return 1;
    }
    if (tKind && !strcmp(tKind, "S")) {
        // A missing or mismatched entry answers the number 0, like every failure.
        const char* tText = tList->FetchDataEntryS(tName);
        if (tText) lua_pushstring(L, tText);
        else lua_pushnumber(L, 0);
        return 1;
    }
    DebugManager::ForcePrint("DataList_GetData:  Failed, cannot resolve type %s\n", OrEmpty(tKind));
    lua_pushnumber(L, 0);
    return 1;
}

namespace {

const LuaFunctionEntry cxDataListFunctions[] = {
    { "DataList_Define", DataList::Hook_DataList_Define },
    { "DataList_SetData", DataList::Hook_DataList_SetData },
    { "DataList_GetData", DataList::Hook_DataList_GetData },
    { nullptr, nullptr },
};

} // namespace

void DataList::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxDataListFunctions);
}
