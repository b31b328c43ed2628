// Script functions of VeilwoodLevel: none yet.
#include "novel/level/VeilwoodLevel.h"

void VeilwoodLevel::HookToLuaState(lua_State*)
{
}
