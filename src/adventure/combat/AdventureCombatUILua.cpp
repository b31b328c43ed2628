// Script functions of AdventureCombatUI: none yet.
#include "adventure/combat/AdventureCombatUI.h"

void AdventureCombatUI::HookToLuaState(lua_State*)
{
}
