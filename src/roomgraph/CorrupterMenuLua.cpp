// Script functions of CorrupterMenu: none yet.
#include "roomgraph/CorrupterMenu.h"

void CorrupterMenu::HookToLuaState(lua_State*)
{
}
