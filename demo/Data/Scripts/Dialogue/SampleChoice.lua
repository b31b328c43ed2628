-- The decision of the sample conversation: Mei's topics, or the end of it.
local sChoice = LM_GetScriptArgument(0)
if (sChoice == "Topics") then
    WD_SetProperty("Append", "Mei: Ask me anything.")
    WD_SetProperty("Activate Topics After Dialogue", "Mei")
else
    WD_SetProperty("Hide")
end
