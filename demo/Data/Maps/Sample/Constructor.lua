-- The sample map's constructor: run with 0 to build the level and its actors, and
-- with 1 once the party stands on the map. The party is Mei leading Zev and
-- Radavidovi along the meadow path; a sage stands on the map's "Sage" position.
local fStage = 0
if (LM_GetNumOfArgs() > 0) then fStage = tonumber(LM_GetScriptArgument(0)) end
if (fStage ~= 0) then return end

AL_Create()
AL_ParseBLF("Data/Maps/Sample/MapData.blf")
AL_SetProperty("Name", "Sample")

-- Party members: the first is the leader, the others follow on its trail.
local iaIDs = {}
for i, sName in ipairs({"Mei", "Zev", "Radavidovi"}) do
    TA_Create(sName)
        TA_SetProperty("Position", 2, 3)
        TA_SetProperty("Facing", 2)
        iaIDs[i] = TA_GetProperty("ID")
    DL_PopActiveObject()
end
AL_SetProperty("Player Actor ID", iaIDs[1])
AL_SetProperty("Follow Actor ID", iaIDs[2])
AL_SetProperty("Follow Actor ID", iaIDs[3])
AL_SetProperty("Reposition Party", 2 * 16 + 4, 3 * 16 + 8)

-- The sage talks when the leader activates it.
TA_CreateUsingPosition("Sage", "Sage")
DL_PopActiveObject()
