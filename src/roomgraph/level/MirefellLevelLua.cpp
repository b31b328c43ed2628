// Script functions of MirefellLevel: none yet.
#include "roomgraph/level/MirefellLevel.h"

void MirefellLevel::HookToLuaState(lua_State*)
{
}
