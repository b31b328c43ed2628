-- Mei ends the conversation; the next close key hides the box.
WD_SetProperty("Append", "Mei: Safe travels.")
