// Script functions of MagicPack: none yet.
#include "roomgraph/MagicPack.h"

void MagicPack::HookToLuaState(lua_State*)
{
}
