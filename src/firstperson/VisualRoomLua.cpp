// Script functions of VisualRoom: none yet.
#include "firstperson/VisualRoom.h"

void VisualRoom::HookToLuaState(lua_State*)
{
}
