-- Radavidovi's Herbal Notes, opened from the campfire (the menu passes this script's own
-- path). She reviews the remedies she keeps in it, then the skillbook screen's flag is
-- left clear. Once the player has read the line, the campfire opens again on her
-- skillbooks, this book selected.
local sPath = LM_GetScriptArgument(0)
if (AM_GetProperty("Is Skillbook Menu") == true) then
    -- Told, not spoken: a line with no speaker's name before a colon has no name plate.
    WD_SetProperty("Show")
    WD_SetProperty("Append", "Radavidovi leafs through her Herbal Notes. Poultice and Rally, both well practised.")
    Cutscene_CreateEvent("Blocker")
    DL_PopActiveObject()
    Cutscene_CreateEvent("Back to the skillbooks")
        REvent_SetProperty("InstructionExec", "AM_SetProperty('Open To Skillbook Menu', 'Radavidovi', " .. string.format("%q", sPath) .. ")")
    DL_PopActiveObject()
end
AM_SetProperty("Clear Skillbook Flag")
