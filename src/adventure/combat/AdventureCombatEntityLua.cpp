// Script functions of AdventureCombatEntity: none yet.
#include "adventure/combat/AdventureCombatEntity.h"

void AdventureCombatEntity::HookToLuaState(lua_State*)
{
}
