// Script functions of VeilwoodLevel.
#include "novel/VeilwoodLevel.h"

void VeilwoodLevel::HookToLuaState(lua_State*)
{
}
