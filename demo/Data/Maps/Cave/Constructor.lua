-- The sample cave's constructor: run with 0 to build the level, with 1 once the party
-- stands on it. The party comes along from the meadow, or stands at the cave's start
-- when a save made here is loaded.
local fStage = 0
if (LM_GetNumOfArgs() > 0) then fStage = tonumber(LM_GetScriptArgument(0)) end
if (fStage ~= 0) then return end

AL_Create()
AL_ParseBLF("Data/Maps/Cave/MapData.blf")
AL_SetProperty("Name", "Cave")
AL_SetProperty("Examine Script", "Data/Maps/Sample/Examine.lua")

-- A save loaded here builds the cave without arguments and without a party.
if (LM_GetNumOfArgs() == 0) then
    local iStartX, iStartY = AL_GetProperty("Player Start")
    LM_ExecuteScript("Data/Adventure/FieldParty.lua", iStartX, iStartY, 4)
end
