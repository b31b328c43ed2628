// Script functions of AdventureLevel.
#include "adventure/field/AdventureLevel.h"

void AdventureLevel::HookToLuaState(lua_State*)
{
}
