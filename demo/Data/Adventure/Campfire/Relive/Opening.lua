-- A relived scene: the adventure's opening, the party setting out from the meadow,
-- told again at the fire. The entry's name comes as the one argument.
WD_SetProperty("Show")
WD_SetProperty("Append", "Zev: Pack light, Radavidovi. The sage says the cave lies south, past the pond.")
