// Script functions of DAvaVurovGame: none yet.
#include "minigames/DAvaVurovGame.h"

void DAvaVurovGame::HookToLuaState(lua_State*)
{
}
