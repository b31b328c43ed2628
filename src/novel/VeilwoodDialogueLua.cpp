// Script functions of VeilwoodDialogue.
#include "novel/VeilwoodDialogue.h"

void VeilwoodDialogue::HookToLuaState(lua_State*)
{
}
