// Script functions of MirefellLevel.
#include "roomgraph/MirefellLevel.h"

void MirefellLevel::HookToLuaState(lua_State*)
{
}
