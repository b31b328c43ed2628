// Script functions of FlexMenu: none yet.
#include "menus/FlexMenu.h"

void FlexMenu::HookToLuaState(lua_State*)
{
}
