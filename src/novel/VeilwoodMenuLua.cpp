// Script functions of VeilwoodMenu.
#include "novel/VeilwoodMenu.h"

void VeilwoodMenu::HookToLuaState(lua_State*)
{
}
