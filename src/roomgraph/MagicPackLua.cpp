// Script functions of MagicPack.
#include "roomgraph/MagicPack.h"

void MagicPack::HookToLuaState(lua_State*)
{
}
