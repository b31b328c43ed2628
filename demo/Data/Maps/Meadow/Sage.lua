-- The sage's line, shown when the party's leader talks to the sage on the sample map.
-- A new player learns here what the field shows nowhere else: the key of the pause menu
-- (the Cancel control, X until the player rebinds it), where the party rests and saves, and
-- how the unlit campfire is lit: facing it with the Activate control (Z).
-- From now on the campfire's Relive offers this scene again.
DL_AddPath("Root/Variables/Relive/Played/")
VM_SetVar("Root/Variables/Relive/Played/iSagesAdvice", "N", 1)
WD_SetProperty("Show")
WD_SetProperty("Append", "Sage: The path turns south past the pond, down to the cave. X (Cancel) opens your pause menu; rest and save at the campfire: face it and press Z (Activate) to light it.")
