// Script functions of InventoryItem.
#include "roomgraph/InventoryItem.h"

void InventoryItem::HookToLuaState(lua_State*)
{
}
