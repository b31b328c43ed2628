-- The sample meadow's trigger: the first full step onto the path's marked tile shows a line.
local sName = LM_GetScriptArgument(0)
local fFull = LM_GetScriptArgument(1, "N")
-- The running track starts its minigame on a full step onto the tile, and the dance floor
-- says what the dance asks and offers it; a partial touch (stepping on or off) arms them
-- again, so standing there after a game does not start the next one.
if (sName == "Running Track" or sName == "Dance Floor") then
    gzaMinigameTriggerUsed = gzaMinigameTriggerUsed or {}
    if (fFull ~= 1) then
        gzaMinigameTriggerUsed[sName] = nil
        return
    end
    if (gzaMinigameTriggerUsed[sName]) then return end
    gzaMinigameTriggerUsed[sName] = true
    if (sName == "Running Track") then
        LM_ExecuteScript("Data/Scripts/Minigames/LoadRunningArt.lua")
        AL_SetProperty("Activate Running Minigame")
    else
        LM_ExecuteScript("Data/Maps/Meadow/DanceFloor.lua")
    end
    AL_SetProperty("Trigger Handled Update")
    return
end
if (sName ~= "Meadow Path" or fFull ~= 1) then return end
if (gbMeadowTriggerSeen == true) then return end
gbMeadowTriggerSeen = true
WD_SetProperty("Show")
WD_SetProperty("Append", "The path is warm underfoot. Someone passed here not long ago.")
AL_SetProperty("Trigger Handled Update")
