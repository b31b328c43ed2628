// Script functions of VisualLevel: none yet.
#include "firstperson/VisualLevel.h"

void VisualLevel::HookToLuaState(lua_State*)
{
}
