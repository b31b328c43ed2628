// The combat keys of the text level's script functions, kept beside the rest of
// the TL_ functions' tables, which try them after their own level keys.
#pragma once

class LuaPropertyTable;
struct lua_State;

const LuaPropertyTable& TextLevelCombatSetTable();
const LuaPropertyTable& TextLevelCombatGetTable();
int Hook_TL_SetTypeCombatProperty(lua_State* L);
