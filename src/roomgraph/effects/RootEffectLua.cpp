// Script functions of RootEffect: none yet.
#include "roomgraph/effects/RootEffect.h"

void RootEffect::HookToLuaState(lua_State*)
{
}
