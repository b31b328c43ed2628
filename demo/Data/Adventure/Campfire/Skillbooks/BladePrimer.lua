-- The Blade Primer, opened from the campfire (the menu passes this script's own path).
-- It reviews what Zev has learned from it, then leaves the skillbook screen's flag clear.
-- Once the player has read the line, the campfire opens again on Zev's skillbooks, this
-- book selected, as a closed book puts the player back where it was picked up.
local sPath = LM_GetScriptArgument(0)
if (AM_GetProperty("Is Skillbook Menu") == true) then
    -- Told, not spoken: a line with no speaker's name before a colon has no name plate.
    WD_SetProperty("Show")
    WD_SetProperty("Append", "Zev turns the pages of the Blade Primer. Riposte and Lunge, both well practised.")
    Cutscene_CreateEvent("Blocker")
    DL_PopActiveObject()
    Cutscene_CreateEvent("Back to the skillbooks")
        REvent_SetProperty("InstructionExec", "AM_SetProperty('Open To Skillbook Menu', 'Zev', " .. string.format("%q", sPath) .. ")")
    DL_PopActiveObject()
end
AM_SetProperty("Clear Skillbook Flag")
