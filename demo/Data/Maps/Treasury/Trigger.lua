-- The treasury's loose floor tile: every full step onto it shakes the room for a moment.
local sName = LM_GetScriptArgument(0)
local fFull = LM_GetScriptArgument(1, "N")
if (sName ~= "Tremor" or fFull ~= 1) then return end
AL_SetProperty("Screen Shake", 45)
AL_SetProperty("Trigger Handled Update")
