// The text level's map keys of TL_SetProperty and TL_GetProperty, kept in tables of
// their own; the level's dispatcher tries them before its own tables.
#pragma once

class LuaPropertyTable;

const LuaPropertyTable& TextLevelMapSetTable();
const LuaPropertyTable& TextLevelMapGetTable();
