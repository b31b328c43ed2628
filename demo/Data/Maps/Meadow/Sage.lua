-- The sage's line, shown when the party's leader talks to the sage on the sample map.
WD_SetProperty("Show")
WD_SetProperty("Append", "Sage: The path turns south past the pond, down to the cave.")
