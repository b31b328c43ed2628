-- Run by the campfire's rest once the party is restored and the enemies are back.
WD_SetProperty("Show")
WD_SetProperty("Append", "The party rests by the fire. Wounds close, and the doctor bag is full again.")
