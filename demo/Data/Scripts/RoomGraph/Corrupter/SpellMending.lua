-- Dark Mending. Argument 0: 2 asks whether it can be cast from the menu, 3 casts it.
local iCall = math.floor(tonumber(LM_GetScriptArgument(0)))
local iCost = 5
if (iCall == 2) then
    if (CM_GetProperty("MP") >= iCost) then Magic_SetProperty("Can Target") end
elseif (iCall == 3) then
    CM_SetProperty("MP", CM_GetProperty("MP") - iCost)
    ML_WriteToConsole("Dark energy knits your wounds together.")
end
