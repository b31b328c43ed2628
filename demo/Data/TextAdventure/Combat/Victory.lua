-- After a won fight: the wounds the fight left are kept.
TL_SetProperty("Reresolve Stats After Combat")
-- Kept in the game's table, so a save made from here on brings the wounds back.
gzTextVar.iHP = TL_GetProperty("Player HP")
TL_SetProperty("Append", "The slime and the bat are beaten. You have " .. TL_GetProperty("Player HP") .. " hit points left.")
-- Kept at once, as a move is: a game quit now and loaded comes back with the wounds.
TL_Save("Saves/TextAdventure.tls")
