// Script functions of VeilwoodLevel: none yet.
#include "novel/VeilwoodLevel.h"

void VeilwoodLevel::HookToLuaState(lua_State*)
{
}
