// Script functions of RootEffect: none yet.
#include "roomgraph/RootEffect.h"

void RootEffect::HookToLuaState(lua_State*)
{
}
