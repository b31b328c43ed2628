// Script functions of Actor.
#include "roomgraph/Actor.h"

void Actor::HookToLuaState(lua_State*)
{
}
