// Script functions of MirefellRoom: none yet.
#include "roomgraph/MirefellRoom.h"

void MirefellRoom::HookToLuaState(lua_State*)
{
}
