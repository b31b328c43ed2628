// Script functions of the visual-novel level. They report no errors: a missing
// argument makes them do nothing. Calls made while no story runs act on the
// stand-by level.
#include "novel/level/VeilwoodLevel.h"

#include "core/saves/SaveManager.h"
#include "core/script/LuaManager.h"
#include "novel/menus/VeilwoodScreenSupport.h"

#include <string>

namespace {

int Hook_VeilwoodLevel_IsLoading(lua_State* L)
{
    lua_pushboolean(L, VeilwoodLevel::xIsRunningToCheckpoint);
    return 1;
}

int Hook_VeilwoodLevel_SetBackground(lua_State* L)
{
    if (lua_gettop(L) < 1) return 0;
    VeilwoodLevel::Fetch()->SetBackground(LuaArgString(L, 1));
    return 0;
}

int Hook_VeilwoodLevel_SaveCheckpoint(lua_State* L)
{
    // Nothing is saved while a load replays the story, nor before a game is chosen.
    if (lua_gettop(L) < 3 || VeilwoodLevel::xIsRunningToCheckpoint || !VeilwoodLevel::xActiveGamePath) return 0;
    VeilwoodLevel::Fetch()->SetCheckpoint(LuaArgString(L, 1), LuaArgString(L, 2), LuaArgString(L, 3));
    SaveManager* rSaves = SaveManager::Fetch();
    if (!rSaves) return 0;
    rSaves->SaveVeilwoodFile(VeilwoodLevel::xActiveGamePath);
    rSaves->SaveVeilwoodGallery(veilwood::StoryFile("/../../Saves/GalleryData.blf").c_str());
    return 0;
}

int Hook_VeilwoodLevel_FlagCheckpoint(lua_State* L)
{
    if (lua_gettop(L) < 1) return 0;
    VeilwoodLevel::Fetch()->HandleCheckpoint(LuaArgString(L, 1));
    return 0;
}

const LuaFunctionEntry cxLevelFunctions[] = {
    { "VeilwoodLevel_IsLoading", Hook_VeilwoodLevel_IsLoading },
    { "VeilwoodLevel_SetBackground", Hook_VeilwoodLevel_SetBackground },
    { "VeilwoodLevel_SaveCheckpoint", Hook_VeilwoodLevel_SaveCheckpoint },
    { "VeilwoodLevel_FlagCheckpoint", Hook_VeilwoodLevel_FlagCheckpoint },
    { nullptr, nullptr },
};

} // namespace

void VeilwoodLevel::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxLevelFunctions);
}
