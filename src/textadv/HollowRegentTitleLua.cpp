// Script functions of HollowRegentTitle: none yet.
#include "textadv/HollowRegentTitle.h"

void HollowRegentTitle::HookToLuaState(lua_State*)
{
}
