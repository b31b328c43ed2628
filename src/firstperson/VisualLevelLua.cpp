// Script functions of VisualLevel.
#include "firstperson/VisualLevel.h"

void VisualLevel::HookToLuaState(lua_State*)
{
}
