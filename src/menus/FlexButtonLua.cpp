// Script functions of FlexButton: none yet.
#include "menus/FlexButton.h"

void FlexButton::HookToLuaState(lua_State*)
{
}
