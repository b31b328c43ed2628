// Script functions of VeilwoodDialogueCharacter: none yet.
#include "novel/VeilwoodDialogueCharacter.h"

void VeilwoodDialogueCharacter::HookToLuaState(lua_State*)
{
}
