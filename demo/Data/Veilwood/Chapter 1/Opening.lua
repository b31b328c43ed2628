-- The opening: a line that glitches, then the checkpoint at the harbour, which
-- saves the game and is where a load picks the story up again.
local function fnEvent(sInstructions)
    Cutscene_CreateEvent("Say")
        REvent_SetProperty("InstructionExec", sInstructions)
    DL_PopActiveObject()
    Cutscene_CreateEvent("Blocker")
    DL_PopActiveObject()
end
fnEvent("Dia_SetProperty('Set Dialogue', 'Thought: The lamps along the pier flicker.[GLITCH] Then everything is still.')")
Cutscene_CreateEvent("Checkpoint")
    REvent_SetProperty("InstructionExec", "VeilwoodLevel_SaveCheckpoint('Harbour', 'Data/Veilwood/Chapter 1/Harbour.lua', 'Pier')")
DL_PopActiveObject()
LM_ExecuteScript("Data/Veilwood/Chapter 1/Harbour.lua", "Pier")
