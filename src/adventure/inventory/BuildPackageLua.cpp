// Script functions of BuildPackage: none yet.
#include "adventure/inventory/BuildPackage.h"

void BuildPackage::HookToLuaState(lua_State*)
{
}
