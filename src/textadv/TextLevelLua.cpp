// Script functions of TextLevel.
#include "textadv/TextLevel.h"

void TextLevel::HookToLuaState(lua_State*)
{
}
