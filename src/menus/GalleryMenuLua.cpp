// Script functions of GalleryMenu.
#include "menus/GalleryMenu.h"

void GalleryMenu::HookToLuaState(lua_State*)
{
}
