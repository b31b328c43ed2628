// Script functions of WorldDialogue.
#include "menus/WorldDialogue.h"

void WorldDialogue::HookToLuaState(lua_State*)
{
}
