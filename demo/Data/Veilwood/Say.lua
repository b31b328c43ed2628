-- One text box of the story, queued as a cutscene event, and the blocker after it
-- that waits until the player moves on. The text is the script's argument.
local sText = LM_GetScriptArgument(0)
Cutscene_CreateEvent("Say")
    REvent_SetProperty("InstructionExec", "Dia_SetProperty('Set Dialogue', " .. string.format("%q", sText) .. ")")
DL_PopActiveObject()
Cutscene_CreateEvent("Blocker")
DL_PopActiveObject()
