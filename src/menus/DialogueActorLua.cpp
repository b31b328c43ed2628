// Script functions of DialogueActor: none yet.
#include "menus/DialogueActor.h"

void DialogueActor::HookToLuaState(lua_State*)
{
}
