// Script functions of Actor: none yet.
#include "roomgraph/actors/Actor.h"

void Actor::HookToLuaState(lua_State*)
{
}
