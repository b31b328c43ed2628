// Script functions of DialogueActor.
#include "menus/DialogueActor.h"

void DialogueActor::HookToLuaState(lua_State*)
{
}
