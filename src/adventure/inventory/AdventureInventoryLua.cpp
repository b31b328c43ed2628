// Script functions of AdventureInventory: none yet.
#include "adventure/inventory/AdventureInventory.h"

void AdventureInventory::HookToLuaState(lua_State*)
{
}
