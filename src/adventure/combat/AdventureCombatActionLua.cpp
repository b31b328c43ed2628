// Script functions of AdventureCombatAction.
#include "adventure/combat/AdventureCombatAction.h"

void AdventureCombatAction::HookToLuaState(lua_State*)
{
}
