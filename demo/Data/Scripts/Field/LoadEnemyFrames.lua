-- Takes the walk frames of the enemy figures named by the arguments ("MossGolem",
-- "StingWasp") out of the cave's sprites (see LoadWalkFrames.lua).
local saNames = {}
for iArg = 0, LM_GetNumOfArgs() - 1 do saNames[#saNames + 1] = LM_GetScriptArgument(iArg) end
LM_ExecuteScript("Data/Scripts/Field/LoadWalkFrames.lua", "Data/CaveSprites.blf", table.unpack(saNames))
