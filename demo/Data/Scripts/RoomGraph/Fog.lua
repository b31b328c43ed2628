-- The garden fog: argument 0 when it forms, 1 on each pulse while it lasts.
local iReason = math.floor(tonumber(LM_GetScriptArgument(0)))
if (iReason == 0) then
    ML_WriteToConsole("A fog rolls in over the garden.")
elseif (iReason == 1) then
    ML_WriteToConsole("The fog in the garden thins a little.")
end
