-- Shadow Form: pays its own MP.
local iCost = 8
if (CM_GetProperty("MP") < iCost) then
    ML_WriteToConsole("You reach for the shadow, but you lack the power to become it.")
    return
end
CM_SetProperty("MP", CM_GetProperty("MP") - iCost)
ML_WriteToConsole("Your body dissolves into living shadow.")
