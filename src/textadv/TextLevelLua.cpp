// Script functions of TextLevel: none yet.
#include "textadv/TextLevel.h"

void TextLevel::HookToLuaState(lua_State*)
{
}
