// Script functions of AdventureCombatActionCategory: none yet.
#include "adventure/combat/AdventureCombatActionCategory.h"

void AdventureCombatActionCategory::HookToLuaState(lua_State*)
{
}
