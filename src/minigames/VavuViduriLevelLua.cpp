// Script functions of VavuViduriLevel: none yet.
#include "minigames/VavuViduriLevel.h"

void VavuViduriLevel::HookToLuaState(lua_State*)
{
}
