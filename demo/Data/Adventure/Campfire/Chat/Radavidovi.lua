-- Radavidovi's fireside talk; the menu calls it with "Hello" and "IsFireside".
local sTopic = "Hello"
if (LM_GetNumOfArgs() > 0) then sTopic = LM_GetScriptArgument(0) end
WD_SetProperty("Show")
if (sTopic == "Hello") then
    WD_SetProperty("Append", "Radavidovi: Rest while you can. A poultice goes further on a full stomach.")
else
    WD_SetProperty("Append", "Radavidovi: Later, then.")
end
