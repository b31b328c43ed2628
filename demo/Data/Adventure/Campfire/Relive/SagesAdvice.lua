-- A relived scene: the sage's words on the meadow, told again at the fire. The
-- entry's name comes as the one argument.
local sName = LM_GetScriptArgument(0)
io.stderr:write("Relive: " .. sName .. "\n")
WD_SetProperty("Show")
WD_SetProperty("Append", "Sage: The path turns south past the pond, down to the cave.")
