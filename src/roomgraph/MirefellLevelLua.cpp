// Script functions of MirefellLevel: none yet.
#include "roomgraph/MirefellLevel.h"

void MirefellLevel::HookToLuaState(lua_State*)
{
}
