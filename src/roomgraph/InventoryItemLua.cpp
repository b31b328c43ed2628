// Script functions of InventoryItem: none yet.
#include "roomgraph/InventoryItem.h"

void InventoryItem::HookToLuaState(lua_State*)
{
}
