// Script functions of VavuViduriLevel.
#include "minigames/VavuViduriLevel.h"

void VavuViduriLevel::HookToLuaState(lua_State*)
{
}
