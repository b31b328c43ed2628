// Script functions of InventoryItem: none yet.
#include "roomgraph/items/InventoryItem.h"

void InventoryItem::HookToLuaState(lua_State*)
{
}
