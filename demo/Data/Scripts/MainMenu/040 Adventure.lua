-- Main menu "Adventure": closes the main menu and builds the sample adventure field
-- through its constructor.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
local sRoot = VM_GetVar("Root/Paths/System/Startup/sAdventurePath", "S")
-- The debug menu's lists ("OpenDebug" on the field opens the menu).
LM_ExecuteScript(sRoot .. "/Debug/DebugLists.lua")
LM_ExecuteScript(sRoot .. "/Maps/Field/Constructor.lua", 0)
