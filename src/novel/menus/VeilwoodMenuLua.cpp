// Script functions of VeilwoodMenu: none yet.
#include "novel/menus/VeilwoodMenu.h"

void VeilwoodMenu::HookToLuaState(lua_State*)
{
}
