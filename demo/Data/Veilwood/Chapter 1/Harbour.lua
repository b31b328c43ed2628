-- The checkpoint "Harbour": the pier investigated (Pier.lua). Passing here ends a
-- load's fast-forward; the talk on the harbour follows once the player heads home
-- from the pier.
VeilwoodLevel_FlagCheckpoint("Harbour")
-- The harbour picture joins the gallery, for this game and every later one.
VM_SetVar("Root/Variables/Gallery/All/Harbour", "N", 1)
LM_ExecuteScript("Data/Veilwood/Say.lua", "Thought: Something was left on the pier. I should look around.")
Cutscene_CreateEvent("Investigate")
    REvent_SetProperty("InstructionExec", "LM_ExecuteScript('Data/Veilwood/Chapter 1/Pier.lua')")
DL_PopActiveObject()
