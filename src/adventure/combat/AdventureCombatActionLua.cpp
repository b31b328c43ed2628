// Script functions of AdventureCombatAction: none yet.
#include "adventure/combat/AdventureCombatAction.h"

void AdventureCombatAction::HookToLuaState(lua_State*)
{
}
