-- After a lost card fight: the wanderer wakes again, rested, ready for either style.
TL_SetProperty("Set Player Stats", 20, 20, 5, 3, "Root/Images/TxtAdv/Portraits/Wanderer")
TL_SetProperty("Append", "The wisps' light fades from your eyes. You wake later in the long grass, rested.")
TL_SetProperty("Set Combat Type", 1)
LM_ExecuteScript("Data/TextAdventure/Localities.lua", gzTextVar.sRoom)
