// Script functions of AdventureItem: none yet.
#include "adventure/inventory/AdventureItem.h"

void AdventureItem::HookToLuaState(lua_State*)
{
}
