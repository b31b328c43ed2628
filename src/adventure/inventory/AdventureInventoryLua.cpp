// Script functions of AdventureInventory.
#include "adventure/inventory/AdventureInventory.h"

void AdventureInventory::HookToLuaState(lua_State*)
{
}
