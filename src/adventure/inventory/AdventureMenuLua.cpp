// Script functions of AdventureMenu: none yet.
#include "adventure/inventory/AdventureMenu.h"

void AdventureMenu::HookToLuaState(lua_State*)
{
}
