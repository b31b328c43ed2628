// Script functions of AdventureCombatActionCategory.
#include "adventure/combat/AdventureCombatActionCategory.h"

void AdventureCombatActionCategory::HookToLuaState(lua_State*)
{
}
