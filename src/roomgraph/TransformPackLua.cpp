// Script functions of TransformPack: none yet.
#include "roomgraph/TransformPack.h"

void TransformPack::HookToLuaState(lua_State*)
{
}
