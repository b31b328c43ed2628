-- Corrode. Argument 0: 1 asks about an item (argument 1 = 1) or a chest (2), 3 casts it.
local iCall = math.floor(tonumber(LM_GetScriptArgument(0)))
local iCost = 2
if (iCall == 1) then
    if (CM_GetProperty("MP") >= iCost) then Magic_SetProperty("Can Target") end
elseif (iCall == 3) then
    CM_SetProperty("MP", CM_GetProperty("MP") - iCost)
    ML_WriteToConsole("Rust and rot spread over it.")
end
