-- The opening: a line that glitches, then the checkpoint at the harbour, which
-- saves the game and is where a load picks the story up again.
LM_ExecuteScript("Data/Veilwood/Say.lua", "Thought: The lamp on the pier flickers.[GLITCH] Then everything is still.")
Cutscene_CreateEvent("Checkpoint")
    REvent_SetProperty("InstructionExec", "VeilwoodLevel_SaveCheckpoint('Harbour', 'Data/Veilwood/Chapter 1/Harbour.lua', 'Pier')")
DL_PopActiveObject()
LM_ExecuteScript("Data/Veilwood/Chapter 1/Harbour.lua", "Pier")
