// Script functions of the gallery overlay: showing, hiding, clearing and filling it.
#include "menus/gallery/GalleryMenu.h"

#include "core/script/LuaManager.h"
#include "world/maps/MapManager.h"

namespace {

// Lets scripts drive the gallery: each hook finds its target when called, quietly does nothing if
// there is none, and returns 0 because it pushes no Lua results.
int Hook_GM_Show(lua_State*)
{
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->ShowGallery();
    return 0;
}

int Hook_GM_Hide(lua_State*)
{
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->HideGallery();
    return 0;
}

int Hook_GM_Clear(lua_State*)
{
    if (GalleryMenu* rGallery = GalleryMenu::Fetch()) rGallery->ClearEntries();
    return 0;
}

int Hook_GM_AddEntry(lua_State* L)
{
    // Too few arguments end the call before the gallery is looked up. A value that is neither
    // string nor number reads as null, and AddEntry then drops the entry.
    if (lua_gettop(L) < 3) return LuaArgError("GM_AddEntry");
    if (GalleryMenu* rGallery = GalleryMenu::Fetch()) {
        rGallery->AddEntry(lua_tostring(L, 1), lua_tostring(L, 2), lua_tostring(L, 3));
    }
    return 0;
}

// The null pair marks the end, as the table is passed without a count.
const LuaFunctionEntry cxGalleryMenuFunctions[] = {
    { "GM_Show", Hook_GM_Show },
    { "GM_Hide", Hook_GM_Hide },
    { "GM_Clear", Hook_GM_Clear },
    { "GM_AddEntry", Hook_GM_AddEntry },
    { nullptr, nullptr },
};

} // namespace

void GalleryMenu::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxGalleryMenuFunctions);
}
