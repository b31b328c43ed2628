-- The sample meadow's trigger: the first full step onto the path's marked tile shows a line.
local sName = LM_GetScriptArgument(0)
local fFull = LM_GetScriptArgument(1, "N")
if (sName ~= "Meadow Path" or fFull ~= 1) then return end
if (gbSampleTriggerSeen == true) then return end
gbSampleTriggerSeen = true
WD_SetProperty("Show")
WD_SetProperty("Append", "The path is warm underfoot. Someone passed here not long ago.")
AL_SetProperty("Trigger Handled Update")
