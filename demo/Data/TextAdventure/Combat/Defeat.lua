-- After a lost fight: the wanderer wakes again, rested.
TL_SetProperty("Set Player Stats", 20, 20, 5, 3, "Root/Images/TxtAdv/Portraits/Wanderer")
TL_SetProperty("Append", "You are beaten, and wake later in the long grass, rested.")
