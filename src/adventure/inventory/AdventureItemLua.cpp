// Script functions of AdventureItem.
#include "adventure/inventory/AdventureItem.h"

void AdventureItem::HookToLuaState(lua_State*)
{
}
