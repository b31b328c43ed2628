-- A relived scene: the adventure's opening, which has no events of its own yet.
local sName = LM_GetScriptArgument(0)
io.stderr:write("Relive: " .. sName .. "\n")
LM_ExecuteScript("Data/Adventure/Chapter1Scenes/Opening/Debug_Startup.lua")
