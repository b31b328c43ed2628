// The text level's drawing keys of TL_SetProperty (automap tileset, overlays,
// player map), kept in a table of their own that the level's dispatcher tries.
#pragma once

class LuaPropertyTable;

const LuaPropertyTable& TextLevelDrawSetTable();
