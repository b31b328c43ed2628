-- The checkpoint "Shelter": Mei asks where to shelter from the storm, and a decision
-- picks the branch (Choice.lua). The game is saved as the question comes, so a save
-- left there resumes at it. A load first says where it resumes (a rename asked for at
-- the load opens its entry over that line), then saves again, so that a changed name
-- is kept, says whom the player plays, and asks again with the same speakers on stage.
local bLoaded = VeilwoodLevel_IsLoading()
VeilwoodLevel_FlagCheckpoint("Shelter")
local sChoice = "Data/Veilwood/Scenes/Choice.lua"
if (bLoaded) then LM_ExecuteScript("Data/Veilwood/Say.lua", "Info: Loaded at the checkpoint, at Mei's question.") end
Cutscene_CreateEvent("Checkpoint")
    REvent_SetProperty("InstructionExec", "VeilwoodLevel_SaveCheckpoint('Shelter', 'Data/Veilwood/Scenes/Shelter.lua', 'Storm')")
DL_PopActiveObject()
if (bLoaded) then LM_ExecuteScript("Data/Veilwood/Say.lua", "Info: Playing as [PLAYERNAME].") end
Cutscene_CreateEvent("Ask")
    REvent_SetProperty("InstructionExec", "Dia_SetProperty('Set Dialogue', 'Mei: A storm is coming in off the sea. Where shall we shelter?')\n" ..
        "Dia_SetProperty('Activate Decisions')\n" ..
        "Dia_SetProperty('Append Decision', 'Walk to the lighthouse', '" .. sChoice .. "', 'Lighthouse')\n" ..
        "Dia_SetProperty('Append Decision', 'Stay by the boats', '" .. sChoice .. "', 'Boats')")
DL_PopActiveObject()
Cutscene_CreateEvent("Blocker")
DL_PopActiveObject()
