-- Zev's fireside talk; the menu calls it with "Hello" and "IsFireside". What he says
-- fits the fire the party sits at (the map kept when it sat down there).
local sTopic = "Hello"
if (LM_GetNumOfArgs() > 0) then sTopic = LM_GetScriptArgument(0) end
local sSatMap = "Root/Variables/Campfire/Sat/sMap"
local sHere = ""
if (VM_Exists(sSatMap)) then sHere = VM_GetVar(sSatMap, "S") end
local zHello = {
    Meadow = "Zev: A quiet meadow, for now. The sage says a cave lies below; we should keep our blades dry down there.",
    Cave = "Zev: The cave smells of moss and old coins. Keep your blade dry.",
}
WD_SetProperty("Show")
if (sTopic == "Hello") then
    WD_SetProperty("Append", zHello[sHere] or "Zev: A warm fire. Let's rest a moment before we go on.")
else
    WD_SetProperty("Append", "Zev: Another time.")
end
