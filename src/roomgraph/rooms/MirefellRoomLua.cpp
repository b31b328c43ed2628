// Script functions of MirefellRoom: none yet.
#include "roomgraph/rooms/MirefellRoom.h"

void MirefellRoom::HookToLuaState(lua_State*)
{
}
