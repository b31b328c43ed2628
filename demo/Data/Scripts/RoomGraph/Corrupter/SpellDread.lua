-- Dread Gaze. Argument 0: 1 asks whether a creature (argument 1 = 0) may be targeted, 3 casts it.
local iCall = math.floor(tonumber(LM_GetScriptArgument(0)))
local iCost = 3
if (iCall == 1) then
    if (CM_GetProperty("MP") >= iCost) then Magic_SetProperty("Can Target") end
elseif (iCall == 3) then
    CM_SetProperty("MP", CM_GetProperty("MP") - iCost)
    ML_WriteToConsole("Your gaze falls on it, and its courage drains away.")
end
