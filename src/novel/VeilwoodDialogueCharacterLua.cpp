// Script functions of VeilwoodDialogueCharacter.
#include "novel/VeilwoodDialogueCharacter.h"

void VeilwoodDialogueCharacter::HookToLuaState(lua_State*)
{
}
