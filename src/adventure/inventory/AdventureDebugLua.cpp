// Script functions of AdventureDebug: none yet.
#include "adventure/inventory/AdventureDebug.h"

void AdventureDebug::HookToLuaState(lua_State*)
{
}
