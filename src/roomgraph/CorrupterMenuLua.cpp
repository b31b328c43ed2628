// Script functions of CorrupterMenu.
#include "roomgraph/CorrupterMenu.h"

void CorrupterMenu::HookToLuaState(lua_State*)
{
}
