-- Run after a won combat, once the rewards are paid and the field music is back.
io.stderr:write("Combat won: " .. AC_GetProperty("Total Defeat Tags") .. " defeat tags.\n")
