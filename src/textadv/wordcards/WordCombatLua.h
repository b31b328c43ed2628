// TL_SetWordCombatProperty, which configures the text level's word-card combat;
// registered with the rest of the TL_ functions.
#pragma once

struct lua_State;

int Hook_TL_SetWordCombatProperty(lua_State* L);
