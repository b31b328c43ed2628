-- Main menu "Adventure": starts a new game through the adventure's launch script, which
-- makes the party and its gear, builds the meadow with the party on it and closes this menu.
local sRoot = VM_GetVar("Root/Paths/System/Startup/sAdventurePath", "S")
LM_ExecuteScript(sRoot .. "/ZLaunch.lua")
