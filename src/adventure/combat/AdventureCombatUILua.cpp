// Script functions of AdventureCombatUI.
#include "adventure/combat/AdventureCombatUI.h"

void AdventureCombatUI::HookToLuaState(lua_State*)
{
}
