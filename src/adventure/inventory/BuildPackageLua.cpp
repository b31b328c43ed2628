// Script functions of BuildPackage.
#include "adventure/inventory/BuildPackage.h"

void BuildPackage::HookToLuaState(lua_State*)
{
}
