-- Announces the typing fight against a slime and a bat, then waits for a key before
-- the duel opens over the log, so the opening line is read before the fight hides it.
local sFrom = ({ Meadow = "out of the grass", Hilltop = "over the hill's edge", Pond = "out of the reeds",
                 Shed = "from under the rakes" })[gzTextVar.sRoom] or "towards you"
TL_SetProperty("Append", "A slime oozes " .. sFrom .. ", and a bat swoops at you!")
-- The blocker draws its own "[Press any key to continue]" under the line.
TL_SetProperty("Create Blocker")
TL_SetProperty("Exec Script", "Data/TextAdventure/Combat/Duel.lua", 0)
