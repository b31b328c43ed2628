// Script functions of FlexMenu.
#include "menus/FlexMenu.h"

void FlexMenu::HookToLuaState(lua_State*)
{
}
