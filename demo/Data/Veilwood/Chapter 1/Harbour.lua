-- The checkpoint "Harbour": the pier investigated (Pier.lua). Passing here ends a
-- load's fast-forward; the talk on the harbour follows once the player heads home
-- from the pier.
local bLoaded = VeilwoodLevel_IsLoading()
VeilwoodLevel_FlagCheckpoint("Harbour")
-- The harbour picture joins the gallery, for this game and every later one.
VM_SetVar("Root/Variables/Gallery/All/Harbour", "N", 1)
-- A load first says where it resumes (a rename asked for at the load opens its entry
-- over that line), then saves again, so that the load screen's card reads the name as
-- it now stands, and says whom the player plays.
if (bLoaded) then
    -- A save holds the last checkpoint only: what the pier gave up is searched for again.
    LM_ExecuteScript("Data/Veilwood/Say.lua", "Info: Loaded at the checkpoint, before the search.")
    Cutscene_CreateEvent("Checkpoint")
        REvent_SetProperty("InstructionExec", "VeilwoodLevel_SaveCheckpoint('Harbour', 'Data/Veilwood/Chapter 1/Harbour.lua', 'Pier')")
    DL_PopActiveObject()
    LM_ExecuteScript("Data/Veilwood/Say.lua", "Info: Playing as [PLAYERNAME].")
end
LM_ExecuteScript("Data/Veilwood/Say.lua", "Thought: Something was left on the pier. I should look around.")
Cutscene_CreateEvent("Investigate")
    REvent_SetProperty("InstructionExec", "LM_ExecuteScript('Data/Veilwood/Chapter 1/Pier.lua')")
DL_PopActiveObject()
