-- The answer to Mei's question: the branch the decision button names.
local sChoice = LM_GetScriptArgument(0)
local sText = "Mei: The boats it is. [E|Happy]I'll fetch a lantern."
if (sChoice == "Lighthouse") then
    sText = "Mei: [FOCUS|Mei]The lighthouse, then. Stay close.[HIDECHAR|Mei]"
end
Cutscene_CreateEvent("Say")
    REvent_SetProperty("InstructionExec", "Dia_SetProperty('Set Dialogue', " .. string.format("%q", sText) .. ")")
DL_PopActiveObject()
