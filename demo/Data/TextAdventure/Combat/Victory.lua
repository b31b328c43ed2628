-- After a won fight: the wounds the fight left are kept.
TL_SetProperty("Reresolve Stats After Combat")
TL_SetProperty("Append", "The slime and the bat are beaten. You have " .. TL_GetProperty("Player HP") .. " hit points left.")
