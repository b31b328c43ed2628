// Script functions of TransformPack.
#include "roomgraph/TransformPack.h"

void TransformPack::HookToLuaState(lua_State*)
{
}
