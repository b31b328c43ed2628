// Script functions of VeilwoodMenu: none yet.
#include "novel/VeilwoodMenu.h"

void VeilwoodMenu::HookToLuaState(lua_State*)
{
}
