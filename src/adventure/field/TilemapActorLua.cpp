// Script functions of TilemapActor: none yet.
#include "adventure/field/TilemapActor.h"

void TilemapActor::HookToLuaState(lua_State*)
{
}
