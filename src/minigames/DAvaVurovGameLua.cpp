// Script functions of DAvaVurovGame.
#include "minigames/DAvaVurovGame.h"

void DAvaVurovGame::HookToLuaState(lua_State*)
{
}
