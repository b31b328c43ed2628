// Script functions of VisualRoom.
#include "firstperson/VisualRoom.h"

void VisualRoom::HookToLuaState(lua_State*)
{
}
