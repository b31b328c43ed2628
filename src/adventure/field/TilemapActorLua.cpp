// Script functions of TilemapActor.
#include "adventure/field/TilemapActor.h"

void TilemapActor::HookToLuaState(lua_State*)
{
}
