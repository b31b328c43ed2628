// Script function of the visual-novel title, VeilwoodMenu_SetProperty. Its
// messages name it "Menu_SetProperty", as the story scripts have always read them.
#include "novel/menus/VeilwoodMenu.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "world/maps/MapManager.h"

#include <strings.h>

namespace {

constexpr const char* cxFunction = "Menu_SetProperty";

int Get_LevelSelect(lua_State* L, void*)
{
    lua_pushboolean(L, VeilwoodMenu::xIsLevelSelectEnabled);
    return 1;
}

int Get_Chapter2Skip(lua_State* L, void*)
{
    lua_pushboolean(L, VeilwoodMenu::xSkipToChapter2);
    return 1;
}

int Set_BootFonts(lua_State*, void*)
{
    VeilwoodMenu::BootVeilwoodFonts();
    return 0;
}

int Set_Activate(lua_State*, void*)
{
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->ReceiveLevel(new VeilwoodMenu());
    return 0;
}

int Set_GalleryTotal(lua_State* L, void*)
{
    VeilwoodMenu::Fetch()->AllocateGallerySpace(LuaArgInt(L, 2));
    return 0;
}

int Set_GalleryImage(lua_State* L, void*)
{
    VeilwoodMenu::Fetch()->SetGalleryImage(LuaArgInt(L, 2), LuaArgString(L, 3));
    return 0;
}

const LuaPropertyTable cxProperties(cxFunction, {
    { "Is Level Select Active", 1, Get_LevelSelect },
    { "Is Chapter 2 Skip Active", 1, Get_Chapter2Skip },
    { "Boot Veilwood Fonts", 1, Set_BootFonts },
    { "Activate", 1, Set_Activate },
    { "Gallery Images Total", 2, Set_GalleryTotal },
    { "Gallery Image", 3, Set_GalleryImage },
});

// The four rows that do not act on a menu are matched before any menu is looked up.
bool IsMenuFreeName(const char* pName)
{
    for (const char* rName : {"Is Level Select Active", "Is Chapter 2 Skip Active", "Boot Veilwood Fonts", "Activate"})
        if (!strcasecmp(pName, rName)) return true;
    return false;
}

int Hook_VeilwoodMenu_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError(cxFunction);
    const char* tName = lua_isstring(L, 1) ? lua_tostring(L, 1) : nullptr;
    // Every other name makes sure a menu exists first, even one that matches no row.
    if (!tName || !IsMenuFreeName(tName)) VeilwoodMenu::Fetch();
    return cxProperties.Dispatch(L, nullptr);
}

const LuaFunctionEntry cxMenuFunctions[] = {
    { "VeilwoodMenu_SetProperty", Hook_VeilwoodMenu_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void VeilwoodMenu::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxMenuFunctions);
}
