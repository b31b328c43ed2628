// Script functions of VeilwoodDialogue: none yet.
#include "novel/VeilwoodDialogue.h"

void VeilwoodDialogue::HookToLuaState(lua_State*)
{
}
