// Script functions of the save manager: loading an adventure save and the
// visual-novel gallery file.
#include "core/saves/SaveManager.h"

#include "core/script/LuaManager.h"

namespace {
// Loads the adventure save at the path; returns whether it was loaded.
int Hook_Save_ExecuteAdventureLoad(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Save_ExecuteAdventureLoad");
    SaveManager* tManager = SaveManager::Fetch();
    lua_pushboolean(L, tManager && tManager->LoadFrom(LuaArgString(L, 1)));
    return 1;
}

int Hook_Save_WriteVeilwoodGalleryData(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Save_WriteVeilwoodGalleryData");
    if (SaveManager* tManager = SaveManager::Fetch()) tManager->SaveVeilwoodGallery(LuaArgString(L, 1));
    return 0;
}

int Hook_Save_ReadVeilwoodGalleryData(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Save_ReadVeilwoodGalleryData");
    if (SaveManager* tManager = SaveManager::Fetch()) tManager->LoadVeilwoodGallery(LuaArgString(L, 1));
    return 0;
}
const LuaFunctionEntry cxSaveManagerFunctions[] = {
    { "Save_ExecuteAdventureLoad", Hook_Save_ExecuteAdventureLoad },
    { "Save_WriteVeilwoodGalleryData", Hook_Save_WriteVeilwoodGalleryData },
    { "Save_ReadVeilwoodGalleryData", Hook_Save_ReadVeilwoodGalleryData },
    { nullptr, nullptr },
};

} // namespace

void SaveManager::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxSaveManagerFunctions);
}
