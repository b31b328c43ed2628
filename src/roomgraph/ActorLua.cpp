// Script functions of Actor: none yet.
#include "roomgraph/Actor.h"

void Actor::HookToLuaState(lua_State*)
{
}
