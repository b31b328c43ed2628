// Script functions of VisualLevel: none yet.
#include "firstperson/level/VisualLevel.h"

void VisualLevel::HookToLuaState(lua_State*)
{
}
