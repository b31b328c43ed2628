// Script functions of AdventureMenu.
#include "adventure/inventory/AdventureMenu.h"

void AdventureMenu::HookToLuaState(lua_State*)
{
}
