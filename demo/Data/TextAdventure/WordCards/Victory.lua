-- After a won card fight: the hit points and potions it left are read back, then the
-- wanderer's typing-fight values and combat style are put back for the next fight.
TL_SetProperty("Reresolve Stats After Combat")
TL_SetProperty("Append", "The wisps scatter. You have " .. TL_GetProperty("Player HP") .. " hit points and " ..
               TL_GetProperty("Player Potions") .. " potions left.")
TL_SetProperty("Set Player Stats", 20, 20, 5, 3, "Root/Images/TxtAdv/Portraits/Wanderer")
TL_SetProperty("Set Combat Type", 1)
