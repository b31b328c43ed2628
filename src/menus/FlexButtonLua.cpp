// Script functions of FlexButton.
#include "menus/FlexButton.h"

void FlexButton::HookToLuaState(lua_State*)
{
}
