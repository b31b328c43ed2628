-- The Blade Primer, opened from the campfire (the menu passes this script's own path).
-- It reviews what Zev has learned from it, then leaves the skillbook screen's flag clear.
if (AM_GetProperty("Is Skillbook Menu") == true) then
    WD_SetProperty("Show")
    WD_SetProperty("Append", "Zev turns the pages of the Blade Primer: Riposte and Lunge, both well practised.")
end
AM_SetProperty("Clear Skillbook Flag")
