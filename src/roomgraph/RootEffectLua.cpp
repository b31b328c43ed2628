// Script functions of RootEffect.
#include "roomgraph/RootEffect.h"

void RootEffect::HookToLuaState(lua_State*)
{
}
