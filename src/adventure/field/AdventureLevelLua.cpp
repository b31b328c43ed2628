// Script functions of AdventureLevel: none yet.
#include "adventure/field/AdventureLevel.h"

void AdventureLevel::HookToLuaState(lua_State*)
{
}
