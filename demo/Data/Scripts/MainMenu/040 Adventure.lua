-- Main menu "Adventure": closes the main menu and starts a new game: the launch script
-- makes the party and its gear, then the meadow is built with the party on it.
MapM_PushMenuStackHead()
FlexMenu_FlagClose()
DL_PopActiveObject()
local sRoot = VM_GetVar("Root/Paths/System/Startup/sAdventurePath", "S")
LM_ExecuteScript(sRoot .. "/ZLaunch.lua")
LM_ExecuteScript("Data/Maps/Sample/Constructor.lua")
