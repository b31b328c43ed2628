// Script functions of MirefellRoom.
#include "roomgraph/MirefellRoom.h"

void MirefellRoom::HookToLuaState(lua_State*)
{
}
