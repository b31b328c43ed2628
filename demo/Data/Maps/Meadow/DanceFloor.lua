-- The meadow's dance floor: what the dance asks of the player, then the dance or not.
-- Run with no argument by the floor's trigger, and with "Dance" or "Leave" by the choice.
local sChoice = nil
if (LM_GetNumOfArgs() > 0) then sChoice = LM_GetScriptArgument(0) end
if (sChoice == nil) then
    WD_SetProperty("Show")
    WD_SetProperty("Append", "A dance floor! Press each arrow's key (the arrow keys, Z or X) as it reaches the box. Escape ends the dance.")
    WD_SetProperty("Activate Decisions")
    WD_SetProperty("Add Decision", "Dance", "Data/Maps/Meadow/DanceFloor.lua", "Dance")
    WD_SetProperty("Add Decision", "Not now", "Data/Maps/Meadow/DanceFloor.lua", "Leave")
    return
end
WD_SetProperty("Hide")
if (sChoice == "Dance") then LM_ExecuteScript("Data/Scripts/Minigames/SampleDance.lua") end
