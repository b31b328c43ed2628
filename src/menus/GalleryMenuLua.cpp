// Script functions of GalleryMenu: none yet.
#include "menus/GalleryMenu.h"

void GalleryMenu::HookToLuaState(lua_State*)
{
}
