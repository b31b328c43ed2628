// Script functions of AdventureDebug.
#include "adventure/inventory/AdventureDebug.h"

void AdventureDebug::HookToLuaState(lua_State*)
{
}
