// Script functions of HollowRegentTitle.
#include "textadv/HollowRegentTitle.h"

void HollowRegentTitle::HookToLuaState(lua_State*)
{
}
