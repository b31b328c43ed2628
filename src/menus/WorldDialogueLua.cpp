// Script functions of WorldDialogue: none yet.
#include "menus/WorldDialogue.h"

void WorldDialogue::HookToLuaState(lua_State*)
{
}
