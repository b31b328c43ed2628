// Script functions of Actor.
#include "roomgraph/actors/Actor.h"

void Actor::HookToLuaState(lua_State*)
{
}
