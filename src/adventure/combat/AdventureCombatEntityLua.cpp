// Script functions of AdventureCombatEntity.
#include "adventure/combat/AdventureCombatEntity.h"

void AdventureCombatEntity::HookToLuaState(lua_State*)
{
}
