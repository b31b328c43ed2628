// Script functions of VisualRoom: none yet.
#include "firstperson/rooms/VisualRoom.h"

void VisualRoom::HookToLuaState(lua_State*)
{
}
