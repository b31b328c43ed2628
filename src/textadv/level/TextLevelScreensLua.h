// The deck editor and options keys of the text level's script functions, kept
// beside the rest of the TL_ functions' tables, which try them after their own keys.
#pragma once

class LuaPropertyTable;

const LuaPropertyTable& TextLevelScreensSetTable();
const LuaPropertyTable& TextLevelScreensGetTable();
