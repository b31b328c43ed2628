-- Zev's fireside talk; the menu calls it with "Hello" and "IsFireside".
local sTopic = "Hello"
if (LM_GetNumOfArgs() > 0) then sTopic = LM_GetScriptArgument(0) end
WD_SetProperty("Show")
if (sTopic == "Hello") then
    WD_SetProperty("Append", "Zev: The cave smells of moss and old coins. Keep your blade dry.")
else
    WD_SetProperty("Append", "Zev: Another time.")
end
